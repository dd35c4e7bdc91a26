/*
 * Holds one typed value, converts it when it is read as another kind, and filters writes by kind
 * through Extract. Int, float and text leaves ignore the key of a read, while a leaf of another T
 * passes typed reads on to ContextBase. The branches are chosen per T at compile time.
 */
#pragma once
// A leaf holding one value of kind T (int, float, text, or any ContextObject).
// A leaf keeps its kind: a write of another kind is ignored (an int written over a
// float leaf is not converted), except that an "any" leaf takes every value.
#include <optional>
#include <string>
#include <type_traits>

#include "shell/binding/ContextBase.h"
#include "shell/binding/NumberFormat.h"

template <class T>
class ContextValue : public ContextBase {
public:
    ContextValue() = default;
    explicit ContextValue(T value) : data(std::move(value)) {}

    ContextObject GetValue() const override { return ContextObject(data); }
    void SetValue(const ContextObject& value) override {
        // An empty optional means that the kind did not match, and the old value stays. For an
        // "any" leaf even a Null value comes back in a filled optional and is stored.
        if (auto v = Extract(value)) data = std::move(*v);
    }
    // Its value, whatever the key.
    ContextObject GetRawValue(std::string_view) override { return GetValue(); }
    void TriggerRebind() override {}

    bool TryGetValue(std::string_view key, float& value) override {
        if constexpr (std::is_same_v<T, int>) {
            value = static_cast<float>(data);
            return true;
        } else if constexpr (std::is_same_v<T, float>) {
            value = data;
            return true;
        } else if constexpr (std::is_same_v<T, std::string>) {
            // Text that is not a number sets the output to 0 as well as returning false, so a
            // default preset by the caller does not survive the call.
            auto v = NumberFormat::ParseFloat(data);
            value = v.value_or(0.0f);
            return v.has_value();
        } else {
            return ContextBase::TryGetValue(key, value);
        }
    }
    bool TryGetValue(std::string_view key, int& value) override {
        if constexpr (std::is_same_v<T, int>) {
            value = data;
            return true;
        } else if constexpr (std::is_same_v<T, float>) {
            value = NumberFormat::TruncateToInt(data);
            return true;
        } else if constexpr (std::is_same_v<T, std::string>) {
            auto v = NumberFormat::ParseFloat(data);
            // The text is parsed as a float first, so "2.9" reads as 2 and not as a failure.
            value = v ? NumberFormat::TruncateToInt(*v) : 0;
            return v.has_value();
        } else {
            return ContextBase::TryGetValue(key, value);
        }
    }
    bool TryGetValue(std::string_view key, std::string& value) override {
        if constexpr (std::is_same_v<T, std::string>) {
            value = data;
            return true;
        } else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, float>) {
            // ToText gives a text for both Int and Float, so the optional is filled here.
            value = *ContextObject(data).ToText();
            return true;
        } else {
            return ContextBase::TryGetValue(key, value);
        }
    }

    const T& Data() const { return data; }

protected:
    static std::optional<T> Extract(const ContextObject& value) {
        if constexpr (std::is_same_v<T, ContextObject>) {
            return value;
        } else if constexpr (std::is_same_v<T, int>) {
            return value.AsInt() ? std::optional<T>(*value.AsInt()) : std::nullopt;
        } else if constexpr (std::is_same_v<T, float>) {
            return value.AsFloat() ? std::optional<T>(*value.AsFloat()) : std::nullopt;
        } else {
            // Any other T stops the build here; a new kind of leaf needs its own branch.
            static_assert(std::is_same_v<T, std::string>);
            return value.AsString() ? std::optional<T>(*value.AsString()) : std::nullopt;
        }
    }

    T data{};
};
