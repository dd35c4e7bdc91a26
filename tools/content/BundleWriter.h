#pragma once
// Writes a song bundle: a zip archive with the music clip as the entry "music" and one
// beatmap text per difficulty ("easy", "normal", ...). Entries carry a fixed time stamp
// so that the same inputs give the same bytes; the music is stored (the game streams it
// straight from the bundle file, and it barely shrinks), the texts are deflated.
#include <cstdint>
#include <string>
#include <vector>

namespace Content {

class BundleWriter {
public:
    struct Entry {
        std::string name;
        std::vector<uint8_t> bytes;
        bool compress = true;
    };

    // False, with the reason, when the archive cannot be written; nothing is left behind then.
    static bool Write(const std::string& path, const std::vector<Entry>& entries,
                      std::string* error = nullptr);
};

}  // namespace Content
