#pragma once
// The keys that the inner pages of a SQLite index b-tree hold, read straight from the
// file's bytes, for the preferences salvage (PreferencesSalvage.h).
//
// In an index b-tree (a WITHOUT ROWID table is one) each inner page lists whole rows
// that divide its child pages, so its keys mark exactly where each leaf page begins and
// ends. A seek to such a key lands on that row, past a damaged neighbour leaf, where
// SQL alone would have to guess. The keys serve only as places to seek: whatever these
// bytes say, every row kept is still read through SQLite, so a damaged or hostile page
// here gives at worst a useless probe, never a wrong value.
//
// Every page whose type byte says "inner index page" is read (the preferences file has
// one index b-tree); each length and offset is checked against the page, and the page
// count and key count are bounded.
#include <cstddef>
#include <string>
#include <vector>

namespace engine {

class IndexPageKeys {
public:
    static constexpr size_t kMaxKeys = 200'000;
    static constexpr size_t kMaxPages = 1u << 20;

    // The first column of every cell on every inner index page, as far as it lies on the
    // page itself (a key that runs on into an overflow page gives its first part). Sorted,
    // each once; empty when the file cannot be read.
    static std::vector<std::string> Read(const std::string& path);
    // The same, from one page's bytes (page 1 carries the 100-byte file header first).
    static void FromPage(const unsigned char* page, size_t pageSize, size_t usable, bool first,
                         std::vector<std::string>& out);
};

}  // namespace engine
