#pragma once
// Reads one [MS-NRBF] object image (the cache "save.bin", the shipped "data.bin", the
// analytics queue "tracking.bin") into an NrbfValue tree.
//
// Strict and bounded, for files that may be damaged or hostile:
//  - nothing is read past the end; every count and length is checked against the bytes
//    that remain (or, where nulls can be run-length coded, against maxValues) before
//    anything is allocated;
//  - the record kinds our images use are read: header, libraries, classes with member
//    types (and their repeats by metadata id), strings, single-dimension arrays
//    (primitive, string, object and typed), typed primitives, references, nulls and null
//    runs, end. Any other kind (classes without member types, method calls, jagged or
//    multi-dimensional arrays) is refused, as are unknown type codes;
//  - object ids must be unique and every reference must name an object of the image;
//    references are resolved into copies, a reference cycle is refused, and nesting
//    deeper than maxDepth is refused;
//  - the values of the image, and of the resolved tree, are capped at maxValues, and
//    the text of the resolved tree at maxTextBytes, so shared references cannot blow up
//    into an exponential tree or a thousand copies of one long string;
//  - strings must be UTF-8; every value must fit its declared type (NrbfValue::Fits).
// Bytes after the end record are ignored, as when one image is read from a stream.
// An image whose root is null reads as a null value.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/data/NrbfValue.h"

namespace engine {

class NrbfReader {
public:
    struct Limits {
        int maxDepth = 32;
        size_t maxValues = size_t(1) << 18;
        size_t maxTextBytes = size_t(64) << 20;
    };

    static std::optional<NrbfValue> Read(std::span<const std::uint8_t> bytes, std::string* error = nullptr);
    static std::optional<NrbfValue> Read(std::span<const std::uint8_t> bytes, const Limits& limits,
                                         std::string* error = nullptr);
};

}  // namespace engine
