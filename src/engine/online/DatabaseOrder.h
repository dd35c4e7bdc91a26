#pragma once
// The orders of a JSON-tree database.
//
// Keys: a key that is a 32-bit integer written plainly ("0", "-7", "42"; not "07", "+1" or
// "1.0") sorts before every other key, by its value; the other keys follow in byte order.
//
// Values (for children ordered by a child): a missing child (null) < false < true < numbers
// (by value) < strings (by bytes) < objects; children of equal value follow key order.
//
// Values here are in tree form (DatabaseValue): objects, strings, booleans, integers and
// doubles, no arrays.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Fields.h"

namespace engine::online {

class DatabaseOrder {
public:
    static std::optional<int32_t> IntegerKey(std::string_view key);
    // <0, 0 or >0 as a sorts before, with or after b.
    static int CompareKeys(std::string_view a, std::string_view b);
    static int CompareValues(const Json& a, const Json& b);
    // 0 null, 1 false, 2 true, 3 number, 4 string, 5 object.
    static int Rank(const Json& v);
    // A text whose byte order is key order, for an index.
    static std::string KeySortText(std::string_view key);
};

}  // namespace engine::online
