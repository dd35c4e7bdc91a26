#pragma once
// JSON arrays of records at the top level of a text (a list of promotions, for one),
// on top of the record-level form of Orvane::JsonRecord.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/orvane/JsonRecord.h"

class JsonHelper {
public:
    // Nothing (with the reason) when the text is not an array of such records.
    template <class T>
    static std::optional<std::vector<T>> getJsonArray(std::string_view json, std::string* error = nullptr) {
        auto j = Orvane::JsonRecord::Parse(json, error);
        if (!j) return std::nullopt;
        std::vector<T> items;
        if (!Orvane::JsonRecord::Decode(*j, items, "array", error)) return std::nullopt;
        return items;
    }

    // "[" + the elements' JSON joined by "," + "]"; "[]" when empty.
    template <class T>
    static std::string getString(const std::vector<T>& array) {
        std::string out = "[";
        for (size_t i = 0; i < array.size(); ++i) {
            if (i) out += ",";
            out += Orvane::JsonRecord::ToText(array[i]);
        }
        return out + "]";
    }
};
