#pragma once
// Generic lists in object images. A list of T is stored the way the runtime's own
// generic list serialises itself: a system class
//   System.Collections.Generic.List`1[[<T's full name>]]
// with the members "_items" (an array of T, possibly longer than the list),
// "_size" (the list's length) and "_version". The remote configuration keeps its level
// names as a list of strings, and the analytics queue is a list of event records.
#include <optional>
#include <string>
#include <vector>

#include "engine/data/NrbfValue.h"

namespace engine {

class NrbfList {
public:
    // elementType is String(), Primitive(p) or Class(name, library).
    static NrbfValue Make(const NrbfType& elementType, std::vector<NrbfValue> items);
    static NrbfValue OfStrings(const std::vector<std::string>& items);

    // The list's first _size items; nothing (with the reason) when the value is not a
    // well-formed list.
    static std::optional<std::vector<NrbfValue>> Items(const NrbfValue& list, std::string* error = nullptr);
};

}  // namespace engine
