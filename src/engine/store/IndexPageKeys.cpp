/*
 * Collects text keys from a SQLite database by reading its raw pages, without going through the
 * SQLite library. Read walks the main file and then, through FromLog, the write-ahead log; both
 * hand their pages to FromPage, which picks out inner index pages and gives their cells to
 * CellKey. Offsets and lengths are checked against the page before use, so a damaged cell is
 * skipped or cut short and the scan goes on. The usable size from the main file's header also
 * governs the log, and both passes fill one list under one key limit.
 */
#include "engine/store/IndexPageKeys.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace engine {
namespace {

constexpr unsigned char kInnerIndexPage = 0x02;

// SQLite stores these numbers high byte first: 0x10 0x00 is 4096.
size_t Be16(const unsigned char* p) { return static_cast<size_t>(p[0]) << 8 | p[1]; }

// A SQLite varint: up to 8 bytes of 7 bits (high bit: more follows), a 9th of 8 bits.
bool Varint(const unsigned char*& p, const unsigned char* end, std::uint64_t* v) {
    // The bytes 0x81 0x00 give 1 << 7 | 0 = 128. p ends up past the bytes read, and reaching end
    // too early gives false.
    std::uint64_t x = 0;
    for (int i = 0; i < 9; ++i) {
        if (p >= end) return false;
        const unsigned char b = *p++;
        if (i == 8) {
            *v = x << 8 | b;
            return true;
        }
        x = x << 7 | (b & 0x7F);
        if (!(b & 0x80)) {
            *v = x;
            return true;
        }
    }
    return false;
}

// The first column of one cell, when it is text: as much of it as lies in [cell, end).
bool CellKey(const unsigned char* cell, const unsigned char* end, size_t usable, std::string* key) {
    const unsigned char* p = cell + 4;  // past the left child's page number
    std::uint64_t payload = 0;
    if (p >= end || !Varint(p, end, &payload)) return false;
    // How much of the payload an index page keeps on itself (SQLite's file format, 1.6).
    const size_t maxLocal = (usable - 12) * 64 / 255 - 23;
    // With 4096 usable bytes maxLocal is 1002 and minLocal 489. A payload of 5000 gives k = 489 +
    // 4511 % 4092 = 908, which fits, so 908 bytes are local; one of 2000 gives k = 2000, too many,
    // so 489 are. The floor of 480 in FromPage keeps these subtractions from wrapping.
    const size_t minLocal = (usable - 12) * 32 / 255 - 23;
    std::uint64_t local = payload;
    if (payload > maxLocal) {
        const std::uint64_t k = minLocal + (payload - minLocal) % (usable - 4);
        local = k <= maxLocal ? k : minLocal;
    }
    // A cell that claims more bytes than the page has left is cut at the page's end.
    const unsigned char* bodyEnd = local <= static_cast<std::uint64_t>(end - p) ? p + local : end;
    const unsigned char* q = p;
    std::uint64_t headerSize = 0, type = 0;
    if (!Varint(q, bodyEnd, &headerSize) || !Varint(q, bodyEnd, &type)) return false;
    if (type < 13 || type % 2 == 0) return false;  // not text
    if (headerSize > static_cast<std::uint64_t>(bodyEnd - p)) return false;
    const unsigned char* text = p + headerSize;
    // Type 23, for example, is a text of (23 - 13) / 2 = 5 bytes.
    const std::uint64_t length = (type - 13) / 2;
    // Overflow pages are not followed, so a long key comes back as its leading part only.
    const size_t have =
        static_cast<size_t>(std::min<std::uint64_t>(length, static_cast<std::uint64_t>(bodyEnd - text)));
    key->assign(reinterpret_cast<const char*>(text), have);
    return true;
}

bool ValidPageSize(size_t n) { return n >= 512 && n <= 65536 && (n & (n - 1)) == 0; }

}  // namespace

void IndexPageKeys::FromPage(const unsigned char* page, size_t pageSize, size_t usable, bool first,
                             std::vector<std::string>& out) {
    // Page 1 opens with the 100-byte file header, which pushes its page header back; cell offsets
    // still count from the start of the page.
    const size_t header = first ? 100 : 0;
    if (usable > pageSize || usable < 480 || header + 12 > usable) return;
    const unsigned char* h = page + header;
    if (h[0] != kInnerIndexPage) return;
    const size_t cells = Be16(h + 3);
    const size_t pointers = header + 12;
    if (pointers + 2 * cells > usable) return;
    std::string key;
    for (size_t i = 0; i < cells && out.size() < kMaxKeys; ++i) {
        const size_t offset = Be16(page + pointers + 2 * i);
        // A cell must start after the pointer array and have room for the child's page number and
        // one length byte. A bad offset drops that cell alone.
        if (offset < pointers + 2 * cells || offset + 5 > usable) continue;
        if (CellKey(page + offset, page + usable, usable, &key)) out.push_back(key);
    }
}

namespace {

// The pages in a write-ahead log ("<file>-wal"): a 32-byte header, then frames of a
// 24-byte header (the page number first) and the page. They may be newer than the file's.
void FromLog(const std::string& path, size_t usable, std::vector<std::string>& out) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return;
    struct stat st {};
    unsigned char header[32];
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::pread(fd, header, sizeof header, 0) != 32) {
        ::close(fd);
        return;
    }
    const size_t pageSize = static_cast<size_t>(header[8]) << 24 | static_cast<size_t>(header[9]) << 16 |
                            static_cast<size_t>(header[10]) << 8 | header[11];
    if (!ValidPageSize(pageSize) || usable > pageSize) {
        ::close(fd);
        return;
    }
    const size_t frame = 24 + pageSize;
    // The division leaves out a frame only partly written at the end.
    const size_t frames = std::min((static_cast<size_t>(st.st_size) - 32) / frame, IndexPageKeys::kMaxPages);
    std::vector<unsigned char> buf(frame);
    for (size_t i = 0; i < frames && out.size() < IndexPageKeys::kMaxKeys; ++i) {
        if (::pread(fd, buf.data(), frame, static_cast<off_t>(32 + i * frame)) != static_cast<ssize_t>(frame))
            break;
        // The frame's first four bytes are the page number, high byte first; only page 1 carries
        // the file header.
        const bool first = buf[0] == 0 && buf[1] == 0 && buf[2] == 0 && buf[3] == 1;
        IndexPageKeys::FromPage(buf.data() + 24, pageSize, usable, first, out);
    }
    ::close(fd);
}

}  // namespace

std::vector<std::string> IndexPageKeys::Read(const std::string& path) {
    std::vector<std::string> out;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return out;
    struct stat st {};
    unsigned char header[100];
    // The 16 bytes compared include the string's closing zero, which is part of SQLite's
    // signature.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::pread(fd, header, sizeof header, 0) != 100 ||
        std::memcmp(header, "SQLite format 3", 16) != 0) {
        ::close(fd);
        return out;
    }
    size_t pageSize = Be16(header + 16);
    // 65536 does not fit in two bytes, so the format stores 1 for it.
    if (pageSize == 1) pageSize = 65536;
    if (!ValidPageSize(pageSize)) pageSize = 4096;  // the header is damaged: the usual size
    // Byte 20 is the space reserved at the end of each page, where no cell data lies.
    const size_t usable = pageSize - header[20];
    const size_t pages = std::min(static_cast<size_t>(st.st_size) / pageSize, kMaxPages);
    std::vector<unsigned char> page(pageSize);
    for (size_t n = 1; n <= pages && out.size() < kMaxKeys; ++n) {
        const off_t at = static_cast<off_t>((n - 1) * pageSize);
        if (::pread(fd, page.data(), pageSize, at) != static_cast<ssize_t>(pageSize)) break;
        FromPage(page.data(), pageSize, usable, n == 1, out);
    }
    ::close(fd);
    FromLog(path + "-wal", usable, out);
    // The same key can turn up in both the file and the log; sorting puts equal keys side by side
    // for unique.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

}  // namespace engine
