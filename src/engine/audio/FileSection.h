#pragma once
// A run of bytes inside a file (a stored entry of a song bundle): what a streamed clip decodes
// from without holding the bytes. The section owns its descriptor for its whole life, so the
// file it read stays readable even when the name is given to a new file (a download renamed
// over the bundle) or removed; each reader gets a descriptor of its own (a separate file
// position), so readers on different threads never disturb one another.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class FileSection {
public:
    // Takes the descriptor (closed when the section goes). Null, with the reason, when the
    // file is shorter than offset + length.
    static std::shared_ptr<FileSection> Adopt(int fd, uint64_t offset, uint64_t length,
                                              std::string* error = nullptr);
    ~FileSection();
    FileSection(const FileSection&) = delete;
    FileSection& operator=(const FileSection&) = delete;

    uint64_t Offset() const { return offset_; }
    uint64_t Length() const { return length_; }
    // A stream of its own positioned at the section's first byte, unlocked (one thread at a
    // time); null when the file cannot be opened again. The caller closes it.
    FILE* OpenReader() const;
    // The section's bytes, or nullopt when they cannot all be read.
    std::optional<std::vector<uint8_t>> ReadAll() const;
    // The zip CRC-32 of the section, read in small pieces; nullopt when a read fails.
    std::optional<uint32_t> Crc32() const;

private:
    FileSection(int fd, uint64_t offset, uint64_t length) : fd_(fd), offset_(offset), length_(length) {}
    bool ReadAt(uint64_t at, void* dst, size_t size) const;

    int fd_;
    uint64_t offset_;
    uint64_t length_;
};

}  // namespace engine
