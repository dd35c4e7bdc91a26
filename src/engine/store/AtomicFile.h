#pragma once
// Whole-file writes that a crash or a full disk cannot leave half done: the bytes go
// to a temporary file in the same folder, are flushed to the disk, and the temporary
// file is renamed over the old one; then the folder itself is flushed so the rename
// survives a power cut. Either the old content or the new content is there, never a
// mix. Every file the game writes goes through here (the preferences database keeps
// its own journal, and the log appends).
//
// Reads are bounded: a file larger than maxBytes is refused rather than loaded, so a
// damaged or hostile file cannot exhaust memory.
//
// Neither call logs: the error text goes back to the caller, which knows the tag and
// whether a missing file is worth a line.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AtomicFile {
public:
    static constexpr size_t kDefaultMaxBytes = 64u << 20;

    static bool Write(const std::string& path, std::string_view bytes, std::string* error = nullptr);
    static bool Write(const std::string& path, std::span<const std::uint8_t> bytes,
                      std::string* error = nullptr);

    // Nothing when the file is missing, unreadable, not a regular file or too large.
    static std::optional<std::string> ReadText(const std::string& path, size_t maxBytes = kDefaultMaxBytes,
                                               std::string* error = nullptr);
    static std::optional<std::vector<std::uint8_t>> ReadBytes(const std::string& path,
                                                              size_t maxBytes = kDefaultMaxBytes,
                                                              std::string* error = nullptr);
};

}  // namespace engine
