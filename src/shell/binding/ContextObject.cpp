/*
 * Implements the parts of the value type that need more than a field read: shared storage for
 * lists and maps, text output and comparison. A list or map is moved once into an immutable shared
 * block, so copying a value copies a pointer and no copy can alter another's elements. kind() is
 * the index of the variant, so the alternatives of v_ and the names in Kind must stay in the same
 * order.
 */
#include "shell/binding/ContextObject.h"

#include <cmath>

#include "engine/core/Numbers.h"
#include "shell/binding/NumberFormat.h"

ContextObject::ContextObject(List v) : v_(std::make_shared<const List>(std::move(v))) {}

ContextObject::ContextObject(Map v) : v_(std::make_shared<const Map>(std::move(v))) {}

ContextObject::ContextObject(std::shared_ptr<ContextBase> node) {
    // A null pointer leaves v_ at monostate, so the kind is Null and not Node.
    if (node) v_ = std::move(node);
}

const ContextObject::List* ContextObject::AsList() const& {
    auto p = std::get_if<std::shared_ptr<const List>>(&v_);
    return p ? p->get() : nullptr;
}

const ContextObject::Map* ContextObject::AsMap() const& {
    auto p = std::get_if<std::shared_ptr<const Map>>(&v_);
    return p ? p->get() : nullptr;
}

std::shared_ptr<ContextBase> ContextObject::AsNode() const {
    auto p = std::get_if<std::shared_ptr<ContextBase>>(&v_);
    return p ? *p : nullptr;
}

std::optional<std::string> ContextObject::ToText() const {
    switch (kind()) {
        case Kind::Bool:
            return *AsBool() ? "True" : "False";
        case Kind::Int:
            return engine::Numbers::FormatPadded(*AsInt(), 0);
        case Kind::Int64:
            return engine::Numbers::FormatPadded(*AsInt64(), 0);
        case Kind::Float:
            return NumberFormat::General(*AsFloat());
        case Kind::Double:
            return NumberFormat::General(*AsDouble());
        case Kind::String:
            return *AsString();
        default:
            return std::nullopt;
    }
}

bool ContextObject::operator==(const ContextObject& o) const {
    if (kind() != o.kind()) return false;
    switch (kind()) {
        case Kind::Float: {
            float a = *AsFloat(), b = *o.AsFloat();
            return a == b || (std::isnan(a) && std::isnan(b));
        }
        case Kind::Double: {
            double a = *AsDouble(), b = *o.AsDouble();
            return a == b || (std::isnan(a) && std::isnan(b));
        }
        case Kind::List:
            // Copies that share one block are equal without a walk; otherwise the elements go
            // through this same operator, so a NaN inside a list still matches.
            return AsList() == o.AsList() || *AsList() == *o.AsList();
        case Kind::Map:
            return AsMap() == o.AsMap() || *AsMap() == *o.AsMap();
        default:
            return v_ == o.v_;
    }
}
