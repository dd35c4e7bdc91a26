#include "engine/audio/FileSection.h"

#include <fcntl.h>
#include <stdio_ext.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

namespace engine {
namespace {

// Enough for a few decoded blocks per read call, small beside the bytes it saves holding.
constexpr size_t kReaderBuffer = 64 * 1024;

const std::array<uint32_t, 256>& CrcTable() {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    return table;
}

}  // namespace

std::shared_ptr<FileSection> FileSection::Adopt(int fd, uint64_t offset, uint64_t length,
                                                std::string* error) {
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || static_cast<uint64_t>(st.st_size) < offset ||
        static_cast<uint64_t>(st.st_size) - offset < length) {
        if (fd >= 0) ::close(fd);
        if (error) *error = "the file ends before the section does";
        return nullptr;
    }
    return std::shared_ptr<FileSection>(new FileSection(fd, offset, length));
}

FileSection::~FileSection() { ::close(fd_); }

FILE* FileSection::OpenReader() const {
    // Opening the descriptor's own link again reaches the same file even after a rename over
    // its name, with a file position of its own (a dup would share ours).
    const std::string link = "/proc/self/fd/" + std::to_string(fd_);
    const int fd = ::open(link.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    FILE* f = ::fdopen(fd, "rb");
    if (!f) {
        ::close(fd);
        return nullptr;
    }
    // The decoder reads a byte at a time: one thread uses a reader, so skip stdio's locks.
    __fsetlocking(f, FSETLOCKING_BYCALLER);
    std::setvbuf(f, nullptr, _IOFBF, kReaderBuffer);
    if (::fseeko(f, static_cast<off_t>(offset_), SEEK_SET) != 0) {
        std::fclose(f);
        return nullptr;
    }
    return f;
}

bool FileSection::ReadAt(uint64_t at, void* dst, size_t size) const {
    auto* out = static_cast<uint8_t*>(dst);
    while (size > 0) {
        const ssize_t got = ::pread(fd_, out, size, static_cast<off_t>(offset_ + at));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        out += got;
        at += static_cast<uint64_t>(got);
        size -= static_cast<size_t>(got);
    }
    return true;
}

std::optional<std::vector<uint8_t>> FileSection::ReadAll() const {
    std::vector<uint8_t> bytes(static_cast<size_t>(length_));
    if (!ReadAt(0, bytes.data(), bytes.size())) return std::nullopt;
    return bytes;
}

std::optional<uint32_t> FileSection::Crc32() const {
    const auto& table = CrcTable();
    std::vector<uint8_t> piece(kReaderBuffer);
    uint32_t c = 0xFFFFFFFFu;
    for (uint64_t at = 0; at < length_;) {
        const size_t n = static_cast<size_t>(std::min<uint64_t>(piece.size(), length_ - at));
        if (!ReadAt(at, piece.data(), n)) return std::nullopt;
        for (size_t i = 0; i < n; ++i) c = table[(c ^ piece[i]) & 0xFF] ^ (c >> 8);
        at += n;
    }
    return c ^ 0xFFFFFFFFu;
}

}  // namespace engine
