// The progress file "game.bin" through ProgressFile::Read: whatever it keeps of any
// bytes, the writer must write, and reading that back must give the same records.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "flow/ProgressFile.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    ProgressFile::Contents c = ProgressFile::Read(std::span(data, size));
    Require(c.version.has_value() == (size >= 2));
    // Every record kept was read from 16 bytes that are there.
    Require(c.levels.size() <= ProgressFile::MAX_RECORDS && c.levels.size() * 16 <= size);

    size_t dropped = 1;
    ProgressFile::Contents again = ProgressFile::Read(ProgressFile::Write(c.levels, &dropped));
    Require(dropped == 0 && again.error.empty());
    Require(again.version == ProgressFile::DATA_VERSION && again.levels == c.levels && !again.items);

    if (c.items) {
        Require(c.items->size() <= ProgressFile::MAX_RECORDS &&
                (c.levels.size() + c.items->size()) * 16 <= size);
        dropped = 1;
        again = ProgressFile::Read(ProgressFile::WriteWithItems(c.levels, *c.items, &dropped));
        Require(dropped == 0 && again.error.empty());
        Require(again.version == ProgressFile::ITEMS_VERSION && again.levels == c.levels &&
                again.items == c.items);
    }
    return 0;
}
