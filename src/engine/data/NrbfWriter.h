#pragma once
// Writes an NrbfValue tree as one [MS-NRBF] object image, laid out as the format's
// usual writer does it: the root first, strings inline, every nested object or array
// as a reference whose record follows later (breadth first), a library record before
// its first use, repeated class layouts as "class with id" records, and runs of null
// array items compressed. NrbfReader reads everything this writes.
//
// Refused (nothing comes back, the error says why): a primitive root, a member or item
// that does not fit its declared type (NrbfValue::Fits), a Char outside Unicode, and
// counts or lengths beyond the format's 32-bit limits.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/NrbfValue.h"

namespace engine {

class NrbfWriter {
public:
    static std::optional<std::vector<std::uint8_t>> Write(const NrbfValue& root,
                                                          std::string* error = nullptr);
};

}  // namespace engine
