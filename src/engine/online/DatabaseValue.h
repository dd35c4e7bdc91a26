#pragma once
// Values as the cloud database keeps them ("tree form"): objects of keys, strings,
// booleans and numbers; no nulls, no arrays, no empty objects.
//
// Going in, a JSON value is brought to tree form: nulls are dropped, an object left empty
// vanishes (so writing nothing, or only nulls, deletes), an array becomes an object keyed
// "0", "1", ..., and a number that is integral and within 2^53 is an integer (1.0 and
// 4.503599627370496e15 are the integers 1 and 4503599627370496), every other number a double.
// Keys must be database keys (DatabasePath::KeyProblem).
//
// Coming out, an object whose keys are all array indices, with more than half of the places
// up to the highest one filled, reads as an array again (holes as null), so a list written as
// a list reads back as one.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Fields.h"

namespace engine::online {

class DatabaseValue {
public:
    static constexpr int64_t kMaxExactInteger = int64_t(1) << 53;
    static constexpr int kMaxDepth = 32;
    static constexpr size_t kMaxTextBytes = size_t(16) << 20;

    // Raw JSON text to tree form (null for nothing); nothing, with why, when the text is not
    // JSON, too deep or too large, or holds a key the database refuses.
    static std::optional<Json> FromJsonText(std::string_view text, std::string* error = nullptr);
    // A parsed value to tree form.
    static std::optional<Json> ToTree(const Json& value, std::string* error = nullptr);
    // Tree form to the JSON that readers expect (arrays where the keys say so).
    static Json ToOutput(const Json& tree);
    static Json Number(const Json& number);
};

}  // namespace engine::online
