// Object images ("save.bin", "data.bin", "tracking.bin") through NrbfReader. Whatever
// the reader accepts, the writer must write, and reading that back must give the same
// tree.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/data/NrbfReader.h"
#include "engine/data/NrbfWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    // A smaller budget than the game's keeps each run fast; the paths are the same.
    engine::NrbfReader::Limits limits;
    limits.maxValues = 1 << 14;
    auto value = engine::NrbfReader::Read(std::span(data, size), limits);
    if (!value) return 0;
    auto bytes = engine::NrbfWriter::Write(*value);
    if (!bytes) std::abort();
    auto again = engine::NrbfReader::Read(*bytes, limits);
    if (!again || !(*again == *value)) std::abort();
    return 0;
}
