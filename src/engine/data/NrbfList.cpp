/*
 * Builds and unpacks list objects made of NrbfValue. Make wraps a vector of items in an object
 * whose class name spells out the element type and whose members are _items, _size and _version;
 * OfStrings is a shortcut to it. Items goes the other way and checks the class name, the members
 * and the size before it copies any item out.
 */
#include "engine/data/NrbfList.h"

#include <utility>

namespace engine {

namespace {

// Make closes the two brackets with "]]" after the element's name. Items tests only this prefix,
// so it accepts a list whatever its element type.
constexpr const char* kListPrefix = "System.Collections.Generic.List`1[[";
constexpr const char* kCoreLibrary =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

const char* PrimitiveName(NrbfPrimitiveType p) {
    switch (p) {
        case NrbfPrimitiveType::Boolean:
            return "System.Boolean";
        case NrbfPrimitiveType::Byte:
            return "System.Byte";
        case NrbfPrimitiveType::Char:
            return "System.Char";
        case NrbfPrimitiveType::Decimal:
            return "System.Decimal";
        case NrbfPrimitiveType::Double:
            return "System.Double";
        case NrbfPrimitiveType::Int16:
            return "System.Int16";
        case NrbfPrimitiveType::Int32:
            return "System.Int32";
        case NrbfPrimitiveType::Int64:
            return "System.Int64";
        case NrbfPrimitiveType::SByte:
            return "System.SByte";
        case NrbfPrimitiveType::Single:
            return "System.Single";
        case NrbfPrimitiveType::TimeSpan:
            return "System.TimeSpan";
        case NrbfPrimitiveType::DateTime:
            return "System.DateTime";
        case NrbfPrimitiveType::UInt16:
            return "System.UInt16";
        case NrbfPrimitiveType::UInt32:
            return "System.UInt32";
        case NrbfPrimitiveType::UInt64:
            return "System.UInt64";
    }
    // Reached only for a value outside the cases above.
    return "System.Object";
}

bool Fail(std::string* error, const char* text) {
    if (error) *error = text;
    return false;
}

}  // namespace

NrbfValue NrbfList::Make(const NrbfType& elementType, std::vector<NrbfValue> items) {
    std::string elementName;
    NrbfType itemsType;
    // Each case sets two things that must agree: the element's name with its library, which goes
    // into the list's class name, and the declared type of _items.
    switch (elementType.kind) {
        case NrbfBinaryType::String:
            elementName = std::string("System.String, ") + kCoreLibrary;
            itemsType = NrbfType::StringArray();
            break;
        case NrbfBinaryType::Primitive:
            elementName = std::string(PrimitiveName(elementType.primitive)) + ", " + kCoreLibrary;
            itemsType = NrbfType::PrimitiveArray(elementType.primitive);
            break;
        // Takes className and library from the type: for class "A" of library "L" the list names
        // "A, L" and _items is declared as "A[]".
        default:
            elementName = elementType.className + ", " + elementType.library;
            itemsType = NrbfType::Class(elementType.className + "[]", elementType.library);
            break;
    }
    // Read before the vector is moved into the array below; afterwards its length would be lost.
    std::int32_t size = std::int32_t(items.size());
    NrbfValue list = NrbfValue::Object(kListPrefix + elementName + "]]");
    list.Add("_items", std::move(itemsType), NrbfValue::Array(elementType, std::move(items)))
        .Add("_size", NrbfType::Primitive(NrbfPrimitiveType::Int32), NrbfValue::Int32(size))
        .Add("_version", NrbfType::Primitive(NrbfPrimitiveType::Int32), NrbfValue::Int32(0));
    return list;
}

NrbfValue NrbfList::OfStrings(const std::vector<std::string>& items) {
    std::vector<NrbfValue> values;
    values.reserve(items.size());
    for (const std::string& s : items) values.push_back(NrbfValue::String(s));
    return Make(NrbfType::String(), std::move(values));
}

std::optional<std::vector<NrbfValue>> NrbfList::Items(const NrbfValue& list, std::string* error) {
    if (list.kind() != NrbfValue::Kind::Object || !list.ClassName().starts_with(kListPrefix)) {
        Fail(error, "not a list");
        return std::nullopt;
    }
    const NrbfValue* items = list.Find("_items");
    const NrbfValue* size = list.Find("_size");
    std::optional<std::int64_t> n = size ? size->AsInt64() : std::nullopt;
    if (!items || !n) {
        Fail(error, "list without _items or _size");
        return std::nullopt;
    }
    // An empty list may carry no array at all.
    if (items->IsNull() && *n == 0) return std::vector<NrbfValue>{};
    // The sign is tested before the cast, since a negative count turned into size_t would be huge.
    // A longer array is fine: 4 items with _size 3 give the first 3.
    if (items->kind() != NrbfValue::Kind::Array || *n < 0 || size_t(*n) > items->Items().size()) {
        Fail(error, "list size does not match its items");
        return std::nullopt;
    }
    return std::vector<NrbfValue>(items->Items().begin(), items->Items().begin() + *n);
}

}  // namespace engine
