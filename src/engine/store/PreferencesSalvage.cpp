#include "engine/store/PreferencesSalvage.h"

#include <sqlite3.h>

#include <algorithm>
#include <deque>
#include <map>

#include "engine/store/IndexPageKeys.h"

namespace engine {
namespace {

using Key = std::optional<std::string>;  // an absent bound is the start or the end of the table

constexpr int kMaxDepth = 32;

// A key strictly between lo and hi (absent: unbounded), or nothing when none is found.
// The keys are read as base-256 fractions and the midpoint taken; SQLite's BINARY order
// is the order of the bytes, as std::string compares them.
std::optional<std::string> Between(const Key& lo, const Key& hi) {
    const std::string a = lo.value_or("");
    const size_t len = std::max(a.size(), hi ? hi->size() : a.size() + 1) + 1;
    std::vector<unsigned> sum(len, 0);
    for (size_t i = 0; i < len; ++i) {
        const unsigned da = i < a.size() ? static_cast<unsigned char>(a[i]) : 0u;
        const unsigned db = hi ? (i < hi->size() ? static_cast<unsigned char>((*hi)[i]) : 0u) : 0xFFu;
        sum[i] = da + db;
    }
    // Carry from the least significant digit up; a carry out of the top is the leading bit.
    unsigned carry = 0;
    for (size_t i = len; i-- > 0;) {
        sum[i] += carry;
        carry = sum[i] >> 8;
        sum[i] &= 0xFF;
    }
    std::string mid(len, '\0');
    unsigned rest = carry;
    for (size_t i = 0; i < len; ++i) {
        const unsigned v = rest * 256 + sum[i];
        mid[i] = static_cast<char>(v / 2);
        rest = v % 2;
    }
    auto inside = [&](const std::string& s) { return (!lo || *lo < s) && (!hi || s < *hi); };
    std::string trimmed = mid;
    while (!trimmed.empty() && trimmed.back() == '\0') trimmed.pop_back();
    if (inside(trimmed)) return trimmed;
    if (inside(mid)) return mid;
    return std::nullopt;
}

std::string ColumnBytes(sqlite3_stmt* s, int col) {
    const void* p = sqlite3_column_type(s, col) == SQLITE_BLOB
                        ? sqlite3_column_blob(s, col)
                        : static_cast<const void*>(sqlite3_column_text(s, col));
    const int n = sqlite3_column_bytes(s, col);
    return p && n > 0 ? std::string(static_cast<const char*>(p), static_cast<size_t>(n)) : std::string();
}

class Reader {
public:
    explicit Reader(sqlite3* db) : db_(db) {}
    ~Reader() {
        for (sqlite3_stmt* s : {all_, allDown_, above_, below_, exact_}) sqlite3_finalize(s);
    }

    bool Prepare() {
        const std::pair<sqlite3_stmt**, const char*> statements[] = {
            {&all_, "SELECT key, kind, value FROM prefs ORDER BY key"},
            {&allDown_, "SELECT key, kind, value FROM prefs ORDER BY key DESC"},
            {&above_, "SELECT key, kind, value FROM prefs WHERE key > ?1 ORDER BY key"},
            {&below_, "SELECT key, kind, value FROM prefs WHERE key < ?1 ORDER BY key DESC"},
            {&exact_, "SELECT key, kind, value FROM prefs WHERE key = ?1"},
        };
        for (auto& [stmt, sql] : statements)
            if (sqlite3_prepare_v2(db_, sql, -1, stmt, nullptr) != SQLITE_OK) return false;
        return true;
    }

    void Run(const std::string& path, PreferencesSalvage::Result& out) {
        const Scan up = Walk(nullptr, {}, true);
        if (up.damaged) {
            const Scan down = Walk(nullptr, up.last, false);
            if (down.damaged) {
                std::deque<Gap> gaps;
                SeekKnownKeys(IndexPageKeys::Read(path), up.last, down.last, gaps, out);
                Probe(gaps, out);
            }
        }
        out.rows.reserve(rows_.size());
        for (auto& [key, row] : rows_) out.rows.push_back(std::move(row));
    }

private:
    struct Scan {
        Key first;  // the first key read
        Key last;   // the last key read
        bool damaged = false;
    };
    struct Gap {  // keys strictly between lo and hi are not read
        Key lo, hi;
        int depth;
    };

    // Reads up and down from a key, and splits the gap it lies in into what remains.
    // True when the walk up reached the gap's top: nothing is left above the key.
    bool SeekFrom(const std::string& key, Gap& g, std::deque<Gap>& gaps, PreferencesSalvage::Result& out) {
        ++out.probes;
        // A range seek positions beside the key, in a child page, which may be the
        // damaged one; a lookup of the key itself stops on the inner page that holds it.
        // Stepping down from the first key above reaches the key too, from its right child.
        ReadExact(key);
        const Scan up = Walk(&key, g.hi, true);
        const Scan down = Walk(up.first ? &*up.first : &key, g.lo, false);
        if (down.damaged) gaps.push_back({g.lo, down.last ? down.last : key, g.depth + 1});
        if (!up.damaged) return true;
        g.lo = up.last ? up.last : key;
        return false;
    }

    // The keys the inner pages name (sorted) lie where leaves begin and end: one seek to
    // each lands past every damaged leaf.
    void SeekKnownKeys(const std::vector<std::string>& keys, const Key& lo, const Key& hi,
                       std::deque<Gap>& gaps, PreferencesSalvage::Result& out) {
        Gap g{lo, hi, 0};
        for (const std::string& key : keys) {
            if (out.probes >= PreferencesSalvage::kMaxProbes) break;
            if (g.lo && !(*g.lo < key)) continue;
            if (g.hi && !(key < *g.hi)) break;
            if (SeekFrom(key, g, gaps, out)) return;
        }
        gaps.push_back(g);
    }

    // Reads keys going up or down from `start` (not the key itself) until the `stop`
    // bound (exclusive), the end of the table, or a damaged page.
    Scan Walk(const std::string* start, const Key& stop, bool upwards) {
        sqlite3_stmt* s = upwards ? (start ? above_ : all_) : (start ? below_ : allDown_);
        if (start) {
            sqlite3_bind_text(s, 1, start->data(), static_cast<int>(start->size()), SQLITE_TRANSIENT);
        }
        Scan scan;
        for (;;) {
            if (rows_.size() >= PreferencesSalvage::kMaxRows) break;
            const int rc = sqlite3_step(s);
            if (rc == SQLITE_DONE) break;
            if (rc != SQLITE_ROW) {
                scan.damaged = true;
                break;
            }
            if (sqlite3_column_type(s, 0) != SQLITE_TEXT) continue;  // no key: nothing to keep
            std::string key = ColumnBytes(s, 0);
            if (stop && (upwards ? !(key < *stop) : !(*stop < key))) break;
            Take(s, key);
            if (!scan.first) scan.first = key;
            scan.last = std::move(key);
        }
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        return scan;
    }

    void ReadExact(const std::string& key) {
        sqlite3_bind_text(exact_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(exact_) == SQLITE_ROW && sqlite3_column_type(exact_, 0) == SQLITE_TEXT &&
            ColumnBytes(exact_, 0) == key) {
            Take(exact_, key);
        }
        sqlite3_reset(exact_);
        sqlite3_clear_bindings(exact_);
    }

    void Take(sqlite3_stmt* s, const std::string& key) {
        if (rows_.count(key)) return;
        PreferencesSalvage::Row row;
        row.key = key;
        row.kind = sqlite3_column_int(s, 1);
        row.value.type = sqlite3_column_type(s, 2);
        switch (row.value.type) {
            case SQLITE_INTEGER:
                row.value.integer = sqlite3_column_int64(s, 2);
                break;
            case SQLITE_FLOAT:
                row.value.real = sqlite3_column_double(s, 2);
                break;
            case SQLITE_TEXT:
            case SQLITE_BLOB:
                row.value.bytes = ColumnBytes(s, 2);
                break;
            default:
                break;
        }
        rows_.emplace(key, std::move(row));
    }

    // Keys halfway across each gap left, breadth first, so that the probe budget spreads
    // over every gap alike; this finds the leaves that no known key pointed to.
    void Probe(std::deque<Gap>& gaps, PreferencesSalvage::Result& out) {
        while (!gaps.empty() && out.probes < PreferencesSalvage::kMaxProbes &&
               rows_.size() < PreferencesSalvage::kMaxRows) {
            Gap g = std::move(gaps.front());
            gaps.pop_front();
            const std::optional<std::string> p = Between(g.lo, g.hi);
            if (!p || g.depth >= kMaxDepth) continue;
            const Key hi = g.hi;
            if (!SeekFrom(*p, g, gaps, out)) gaps.push_back({g.lo, hi, g.depth + 1});
        }
    }

    sqlite3* db_;
    sqlite3_stmt* all_ = nullptr;
    sqlite3_stmt* allDown_ = nullptr;
    sqlite3_stmt* above_ = nullptr;
    sqlite3_stmt* exact_ = nullptr;
    sqlite3_stmt* below_ = nullptr;
    std::map<std::string, PreferencesSalvage::Row> rows_;
};

std::optional<std::int64_t> RecordedCount(sqlite3* db) {
    sqlite3_stmt* s = nullptr;
    std::optional<std::int64_t> n;
    if (sqlite3_prepare_v2(db, "SELECT n FROM prefs_count LIMIT 1", -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW && sqlite3_column_type(s, 0) == SQLITE_INTEGER) {
        n = sqlite3_column_int64(s, 0);
    }
    sqlite3_finalize(s);
    return n;
}

}  // namespace

PreferencesSalvage::Result PreferencesSalvage::Read(const std::string& path) {
    Result out;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close(db);
        db = nullptr;
        rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    }
    if (rc != SQLITE_OK) {
        sqlite3_close(db);
        return out;
    }
    // Nothing of the damaged file is written: no checkpoint at close, no statement that writes.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_exec(db, "PRAGMA query_only=1", nullptr, nullptr, nullptr);
    // A file cut short is read as far as it goes (SQLite refuses one whose header counts
    // more pages than it has, unless the schema is "writable"; query_only keeps it read).
    sqlite3_exec(db, "PRAGMA writable_schema=ON", nullptr, nullptr, nullptr);
    // Damaged cells are then reported as damage instead of read as values.
    sqlite3_exec(db, "PRAGMA cell_size_check=1", nullptr, nullptr, nullptr);
    sqlite3_busy_timeout(db, 3000);
    {
        Reader reader(db);
        if (reader.Prepare()) reader.Run(path, out);
    }
    out.recorded = RecordedCount(db);
    sqlite3_close(db);
    return out;
}

}  // namespace engine
