/*
 * Converts progress records between sets of hashes and the little-endian bytes of the file. Read
 * walks the bytes with a bounds-checked cursor and returns what it got along with any error, so a
 * damaged file still yields its complete records. The two writers share PutRecords, which caps
 * each list at what a 16-bit count can hold.
 */
#include "flow/ProgressFile.h"

#include <algorithm>
#include <string>

namespace {

// The position never passes the end, so the unsigned subtraction in Take and Remaining cannot
// wrap. A failed Take moves nothing and leaves its output unchanged.
class Cursor {
public:
    explicit Cursor(std::span<const uint8_t> b) : bytes_(b) {}
    template <class T>
    bool Take(T& out) {
        if (bytes_.size() - pos_ < sizeof(T)) return false;
        uint64_t v = 0;
        // The lowest byte comes first whatever the machine's own order: bytes 34 12 (hex) read as
        // 0x1234.
        for (size_t i = 0; i < sizeof(T); ++i) v |= uint64_t(bytes_[pos_ + i]) << (8 * i);
        pos_ += sizeof(T);
        out = static_cast<T>(v);
        return true;
    }
    size_t Remaining() const { return bytes_.size() - pos_; }

private:
    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;
};

// Reads count records into out; false at the first record cut short.
bool TakeRecords(Cursor& c, uint16_t count, std::set<LevelHash>& out) {
    for (uint16_t i = 0; i < count; ++i) {
        LevelHash h;
        // A record cut after its low half is not inserted. Repeated records collapse in the set
        // and are no error.
        if (!c.Take(h.low) || !c.Take(h.high)) return false;
        out.insert(h);
    }
    return true;
}

std::string Trailing(size_t n) { return std::to_string(n) + (n == 1 ? " byte follows" : " bytes follow"); }

// The reverse of Take: 0x1234 as a uint16_t goes out as 34 12 (hex).
template <class T>
void Put(std::vector<uint8_t>& out, T v) {
    for (size_t i = 0; i < sizeof(T); ++i)
        out.push_back(static_cast<uint8_t>(static_cast<uint64_t>(v) >> (8 * i)));
}

}  // namespace

ProgressFile::Contents ProgressFile::Read(std::span<const uint8_t> bytes) {
    Contents c;
    Cursor cur(bytes);
    uint16_t version = 0;
    if (!cur.Take(version)) {
        c.error = "the file ends before its version";
        return c;
    }
    c.version = version;
    // Nothing after the version is looked at here, and the absence of records is not an error.
    if (version == 0) return c;
    uint16_t count = 0;
    if (!cur.Take(count)) {
        c.error = "the file ends before its level count";
        return c;
    }
    if (!TakeRecords(cur, count, c.levels)) {
        c.error = "the file ends inside its " + std::to_string(count) + " level records";
        return c;
    }
    if (version != 3) {
        // A newer game's file may carry more; anything else after the records is damage.
        if (cur.Remaining() > 0 && version <= DATA_VERSION)
            c.error = Trailing(cur.Remaining()) + " the level records";
        return c;
    }
    // Created before the item header is read, so a version 3 file cut there has an empty item set,
    // not an absent one.
    c.items.emplace();
    int32_t ignored = 0;
    uint16_t items = 0;
    if (!cur.Take(ignored) || !cur.Take(items)) {
        c.error = "the file ends before its item count";
        return c;
    }
    if (!TakeRecords(cur, items, *c.items))
        c.error = "the file ends inside its " + std::to_string(items) + " item records";
    else if (cur.Remaining() > 0)
        c.error = Trailing(cur.Remaining()) + " the item records";
    return c;
}

namespace {

// A u16 count and up to MAX_RECORDS records; returns how many were left out.
size_t PutRecords(std::vector<uint8_t>& out, const std::set<LevelHash>& records) {
    // The cap makes the cast to 16 bits lossless. Of 70000 records 65535 are written and 4465
    // returned as left out; since the set is ordered, those are the highest hashes.
    const size_t n = std::min(records.size(), ProgressFile::MAX_RECORDS);
    Put<uint16_t>(out, static_cast<uint16_t>(n));
    size_t i = 0;
    for (const LevelHash& h : records) {
        if (i++ == n) break;
        Put<uint64_t>(out, h.low);
        Put<uint64_t>(out, h.high);
    }
    return records.size() - n;
}

}  // namespace

std::vector<uint8_t> ProgressFile::Write(const std::set<LevelHash>& levels, size_t* dropped) {
    std::vector<uint8_t> out;
    // Two bytes each for version and count, then 16 for each record.
    out.reserve(4 + std::min(levels.size(), MAX_RECORDS) * 16);
    Put<uint16_t>(out, DATA_VERSION);
    const size_t left = PutRecords(out, levels);
    if (dropped) *dropped = left;
    return out;
}

std::vector<uint8_t> ProgressFile::WriteWithItems(const std::set<LevelHash>& levels,
                                                  const std::set<LevelHash>& items, size_t* dropped) {
    std::vector<uint8_t> out;
    Put<uint16_t>(out, ITEMS_VERSION);
    size_t left = PutRecords(out, levels);
    // Fills the i32 that Read skips; without it the item count would be read from the wrong place.
    Put<int32_t>(out, 0);
    // The number reported as dropped is the sum over both lists.
    left += PutRecords(out, items);
    if (dropped) *dropped = left;
    return out;
}
