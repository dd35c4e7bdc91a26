// The game data archive "data.db" as it may arrive from a download, through
// CatalogueReader::ReadBytes: zip, INI texts and every check on the items. An archive
// is taken whole with what the game relies on, or refused with a reason.
//
// Entries are checksummed, so a mutated byte inside one almost never gets past the zip
// layer. Most mutations therefore unpack the archive, change one entry's text (or its
// name, or drop or double it) and pack it again; the rest change the archive's own
// bytes. Seeds: pack-data of tools/data/catalogue (the shipped data.db) and of the
// catalogue test fixture's entries.
#include <zip.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/data/ZipArchive.h"
#include "flow/CatalogueReader.h"

extern "C" size_t LLVMFuzzerMutate(std::uint8_t* data, size_t size, size_t maxSize);

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

void Require(bool condition) {
    if (!condition) std::abort();
}

std::optional<Entries> Unpack(const std::uint8_t* data, size_t size) {
    auto zip = engine::ZipArchive::OpenMemory(std::vector<std::uint8_t>(data, data + size));
    if (!zip) return std::nullopt;
    Entries entries;
    for (size_t i = 0; i < zip->EntryCount(); ++i) {
        auto bytes = zip->ReadIndex(i);
        if (!bytes) return std::nullopt;
        entries.emplace_back(zip->EntryName(i), std::string(bytes->begin(), bytes->end()));
    }
    return entries;
}

// The entries as a zip archive in memory, stored without compression.
std::optional<std::vector<std::uint8_t>> Pack(const Entries& entries) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* memory = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!memory) return std::nullopt;
    zip_t* z = zip_open_from_source(memory, ZIP_TRUNCATE, &error);
    if (!z) {
        zip_source_free(memory);
        return std::nullopt;
    }
    zip_source_keep(memory);  // read back after zip_close
    bool ok = true;
    for (const auto& [name, text] : entries) {
        zip_source_t* src = zip_source_buffer(z, text.data(), text.size(), 0);
        zip_int64_t index = src ? zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_RAW) : -1;
        if (index < 0) {
            zip_source_free(src);
            ok = false;
            break;
        }
        zip_set_file_compression(z, zip_uint64_t(index), ZIP_CM_STORE, 0);
    }
    if (!ok) {
        zip_discard(z);
        zip_source_free(memory);
        return std::nullopt;
    }
    if (zip_close(z) != 0) {
        zip_discard(z);
        zip_source_free(memory);
        return std::nullopt;
    }
    std::optional<std::vector<std::uint8_t>> out;
    zip_stat_t st;
    if (zip_source_stat(memory, &st) == 0 && zip_source_open(memory) == 0) {
        std::vector<std::uint8_t> bytes(st.size);
        if (zip_source_read(memory, bytes.data(), st.size) == zip_int64_t(st.size)) out = std::move(bytes);
        zip_source_close(memory);
    }
    zip_source_free(memory);
    return out;
}

std::string Mutated(std::string text, size_t room) {
    text.resize(text.size() + room);
    size_t n =
        LLVMFuzzerMutate(reinterpret_cast<std::uint8_t*>(text.data()), text.size() - room, text.size());
    text.resize(n);
    return text;
}

// What the game relies on in an archive the reader took.
void CheckTaken(const Catalogue& c) {
    Require(!c.cars.Empty());
    for (const auto& song : c.songs.List()) {
        Require(CatalogueReader::IsSafeName(song->name));
        Require(!song->difficulties.empty());
    }
    for (const auto& car : c.cars.List()) {
        Require(CatalogueReader::IsSafeName(car->name));
        Require(car->defaultWheel && c.wheels.Find(car->defaultWheel->id));
    }
    for (const auto& wheel : c.wheels.List()) Require(CatalogueReader::IsSafeName(wheel->name));
    for (const auto& hat : c.hats.List()) Require(CatalogueReader::IsSafeName(hat->name));
}

}  // namespace

extern "C" size_t LLVMFuzzerCustomMutator(std::uint8_t* data, size_t size, size_t maxSize,
                                          unsigned int seed) {
    std::minstd_rand rng(seed);
    std::optional<Entries> entries;
    if (rng() % 4 != 0) entries = Unpack(data, size);
    if (!entries || entries->empty()) return LLVMFuzzerMutate(data, size, maxSize);
    const size_t i = rng() % entries->size();
    auto& [name, text] = (*entries)[i];
    switch (rng() % 16) {
        case 0:
            name = Mutated(name, 8);
            break;
        case 1:
            entries->erase(entries->begin() + std::ptrdiff_t(i));
            break;
        case 2:
            entries->push_back((*entries)[i]);
            break;
        default:
            text = Mutated(text, 64);
    }
    auto packed = Pack(*entries);
    if (!packed || packed->size() > maxSize) return LLVMFuzzerMutate(data, size, maxSize);
    std::memcpy(data, packed->data(), packed->size());
    return packed->size();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    static bool quiet = [] {
        engine::Log::SetStderr(false);  // every refusal logs a line; keep the fuzzer's output readable
        return true;
    }();
    (void)quiet;
    std::string error;
    auto catalogue = CatalogueReader::ReadBytes(std::vector<std::uint8_t>(data, data + size), &error);
    if (catalogue) {
        CheckTaken(*catalogue);
    } else {
        Require(!error.empty());
    }
    return 0;
}
