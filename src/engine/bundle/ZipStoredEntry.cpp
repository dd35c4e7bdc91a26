/*
 * Finds where an uncompressed zip entry's bytes lie, so that they can be read straight from the
 * file. Locate has FindDirectory find the end record, walks the central directory to the named
 * entry, and confirms it against the local header before handing out a section. A failed read or
 * an unexpected field gives an empty result. Intact is a separate, later step that compares the
 * section's checksum with the one Locate copied from the directory.
 */
#include "engine/bundle/ZipStoredEntry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace {

constexpr uint32_t kEndSignature = 0x06054b50;
constexpr uint32_t kDirectorySignature = 0x02014b50;
constexpr uint32_t kLocalSignature = 0x04034b50;
constexpr size_t kEndSize = 22;
constexpr size_t kDirectoryEntrySize = 46;
constexpr size_t kLocalHeaderSize = 30;
constexpr uint64_t kMaxComment = 0xFFFF;
// A bundle's directory is a few entries; past this it is not one we stream from.
constexpr uint64_t kMaxDirectoryBytes = 1u << 20;

uint32_t Le16(const uint8_t* p) { return static_cast<uint32_t>(p[0] | (p[1] << 8)); }
// Le16 returns an unsigned 32-bit value, so the upper half can be shifted without overflow.
uint32_t Le32(const uint8_t* p) { return Le16(p) | (Le16(p + 2) << 16); }

// Loops because pread may return fewer bytes than asked. An error or the end of the file gives
// false, with out only partly filled. The descriptor's own file position is never moved.
bool ReadAt(int fd, uint64_t at, std::vector<uint8_t>& out, size_t size) {
    out.resize(size);
    size_t done = 0;
    while (done < size) {
        const ssize_t got = ::pread(fd, out.data() + done, size - done, static_cast<off_t>(at + done));
        if (got <= 0) return false;
        done += static_cast<size_t>(got);
    }
    return true;
}

struct Directory {
    uint64_t offset = 0;
    uint64_t size = 0;
};

// The central directory named by the end record, searched for from the end of the file.
std::optional<Directory> FindDirectory(int fd, uint64_t fileSize) {
    if (fileSize < kEndSize) return std::nullopt;
    // The end record can be followed only by its comment, so the last 22 + 65535 = 65557 bytes are
    // enough to search.
    const uint64_t tailSize = std::min<uint64_t>(fileSize, kEndSize + kMaxComment);
    const uint64_t tailAt = fileSize - tailSize;
    std::vector<uint8_t> tail;
    if (!ReadAt(fd, tailAt, tail, static_cast<size_t>(tailSize))) return std::nullopt;
    // The index is tested before it is lowered, so offset 0 is tried too: a 22-byte tail starts at
    // 1 and examines 0.
    for (size_t i = tail.size() - kEndSize + 1; i-- > 0;) {
        const uint8_t* e = tail.data() + i;
        // The comment length must reach exactly to the end of the file, which passes over most
        // signature bytes that merely occur inside a comment.
        if (Le32(e) != kEndSignature || i + kEndSize + Le16(e + 20) != tail.size()) continue;
        // Several disks, or zip64 markers: not the plain case.
        if (Le16(e + 4) != 0 || Le16(e + 6) != 0 || Le16(e + 10) == 0xFFFF) return std::nullopt;
        const Directory d{Le32(e + 16), Le32(e + 12)};
        // The directory must end at or before the end record. Both fields are held in 64 bits, so
        // their sum cannot wrap.
        if (d.offset == 0xFFFFFFFF || d.size > kMaxDirectoryBytes || d.offset + d.size > tailAt + i)
            return std::nullopt;
        return d;
    }
    return std::nullopt;
}

}  // namespace

std::optional<ZipStoredEntry> ZipStoredEntry::Locate(int fd, std::string_view name) {
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || st.st_size <= 0) return std::nullopt;
    const auto fileSize = static_cast<uint64_t>(st.st_size);
    auto dir = FindDirectory(fd, fileSize);
    std::vector<uint8_t> cd;
    if (!dir || !ReadAt(fd, dir->offset, cd, static_cast<size_t>(dir->size))) return std::nullopt;
    for (size_t at = 0; at + kDirectoryEntrySize <= cd.size();) {
        const uint8_t* e = cd.data() + at;
        if (Le32(e) != kDirectorySignature) return std::nullopt;
        const size_t nameLen = Le16(e + 28);
        // Name, extra field and comment follow the fixed part, so each step advances by at least
        // 46 bytes and the walk ends.
        const size_t next = at + kDirectoryEntrySize + nameLen + Le16(e + 30) + Le16(e + 32);
        if (next > cd.size()) return std::nullopt;
        const std::string_view entry(reinterpret_cast<const char*>(e + kDirectoryEntrySize), nameLen);
        if (entry != name) {
            at = next;
            continue;
        }
        const uint32_t flags = Le16(e + 8), method = Le16(e + 10);
        const uint64_t packed = Le32(e + 20), size = Le32(e + 24), local = Le32(e + 42);
        // Encrypted, compressed or zip64 entries are read through the archive.
        if ((flags & 1) != 0 || method != 0 || packed != size || size == 0xFFFFFFFF || local == 0xFFFFFFFF)
            return std::nullopt;
        std::vector<uint8_t> header;
        if (local + kLocalHeaderSize > fileSize || !ReadAt(fd, local, header, kLocalHeaderSize) ||
            Le32(header.data()) != kLocalSignature || Le16(header.data() + 26) != nameLen)
            return std::nullopt;
        // The local header's own extra length is used, as it may differ from the directory's. A
        // header at 100 with a 9-byte name and 4 extra bytes puts the data at 143.
        const uint64_t data = local + kLocalHeaderSize + nameLen + Le16(header.data() + 28);
        auto section = engine::FileSection::Adopt(::fcntl(fd, F_DUPFD_CLOEXEC, 0), data, size);
        if (!section) return std::nullopt;
        return ZipStoredEntry{std::move(section), Le32(e + 16)};
    }
    return std::nullopt;
}

bool ZipStoredEntry::Intact() const {
    // A missing section or a checksum that could not be computed counts as not intact.
    auto crc = section ? section->Crc32() : std::nullopt;
    return crc && *crc == this->crc;
}
