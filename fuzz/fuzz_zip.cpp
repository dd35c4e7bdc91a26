// Archives ("data.db", song bundles) through ZipArchive, from memory: open, look every
// entry up by a case-changed name, read it.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/data/ZipArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    engine::ZipArchive::Limits limits;
    limits.maxEntries = 256;
    limits.maxEntryBytes = 1 << 20;
    auto zip = engine::ZipArchive::OpenMemory(std::vector<std::uint8_t>(data, data + size), limits);
    if (!zip) return 0;
    for (size_t i = 0; i < zip->EntryCount(); ++i) {
        std::string upper = zip->EntryName(i);
        for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
        if (!zip->Find(upper)) std::abort();
        auto bytes = zip->ReadIndex(i);
        if (bytes && bytes->size() > limits.maxEntryBytes) std::abort();
    }
    return 0;
}
