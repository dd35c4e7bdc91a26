#pragma once
// Read-only zip archives over libzip: the game data archive "data.db" and the song
// bundles. Opened from a file or from bytes in memory.
//
// Entry names are looked up without regard to ASCII case ("Song_List" finds
// "song_list"); when two entries differ only in case, the first in the archive's
// directory wins. Bounded against damaged or hostile archives: libzip's consistency
// checks run at open, an archive with more than maxEntries entries is refused, an
// entry whose recorded size exceeds maxEntryBytes is not read, and reading stops with
// an error as soon as the data outgrows the recorded size (so a lying header cannot
// inflate without limit). Encrypted entries and unknown compression methods fail to
// read with libzip's message.
//
// An empty file or buffer is refused (libzip would take it for an empty archive).
//
// Not thread-safe: use one archive from one thread at a time.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct zip;

namespace engine {

class ZipArchive {
public:
    struct Limits {
        std::uint64_t maxEntries = 10000;
        std::uint64_t maxEntryBytes = std::uint64_t(256) << 20;
    };

    static std::unique_ptr<ZipArchive> OpenFile(const std::string& path, std::string* error = nullptr);
    static std::unique_ptr<ZipArchive> OpenFile(const std::string& path, const Limits& limits,
                                                std::string* error = nullptr);
    static std::unique_ptr<ZipArchive> OpenMemory(std::vector<std::uint8_t> bytes,
                                                  std::string* error = nullptr);
    static std::unique_ptr<ZipArchive> OpenMemory(std::vector<std::uint8_t> bytes, const Limits& limits,
                                                  std::string* error = nullptr);

    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    size_t EntryCount() const { return names_.size(); }
    const std::string& EntryName(size_t index) const { return names_[index]; }  // index < EntryCount()
    // Whether the name as stored is UTF-8 (EntryName reads a name in an old code page as
    // that code page, so it is always text).
    bool EntryNameIsUtf8(size_t index) const { return textNames_[index]; }
    std::optional<size_t> Find(std::string_view name) const;                    // without regard to case
    bool Contains(std::string_view name) const { return Find(name).has_value(); }

    std::optional<std::vector<std::uint8_t>> Read(std::string_view name, std::string* error = nullptr) const;
    std::optional<std::vector<std::uint8_t>> ReadIndex(size_t index, std::string* error = nullptr) const;
    std::optional<std::string> ReadText(std::string_view name, std::string* error = nullptr) const;

private:
    ZipArchive() = default;
    static std::unique_ptr<ZipArchive> Finish(std::unique_ptr<ZipArchive> archive, const Limits& limits,
                                              std::string* error);

    zip* zip_ = nullptr;
    std::vector<std::uint8_t> memory_;  // backs an archive opened from memory
    Limits limits_;
    std::vector<std::string> names_;
    std::vector<bool> textNames_;
    std::unordered_map<std::string, size_t> byFoldedName_;
};

}  // namespace engine
