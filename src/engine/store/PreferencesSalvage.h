#pragma once
// What can still be read from a damaged preferences database, row by row.
//
// A damaged page makes SQLite refuse every scan that reaches it, so a plain "SELECT *"
// stops at the first bad page. The rows are read in key order from both ends instead;
// between the last key read below a damaged page and the first read above it, keys
// halfway are probed (a seek to a key lands on a good page or a bad one), and each probe
// that lands well reads on up and down to the next damage. What lies on readable pages
// comes back, whichever pages are damaged; the probes and rows are bounded, so a file of
// any shape ends the work.
//
// The file is only read: it is opened without the checkpoint a closing connection would
// write, so its bytes (and its "-wal") stay as they were for whoever keeps it aside.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class PreferencesSalvage {
public:
    // A value as SQLite stored it: its storage class (SQLITE_INTEGER, SQLITE_FLOAT,
    // SQLITE_TEXT, SQLITE_BLOB, SQLITE_NULL) and its content.
    struct Value {
        int type = 0;
        std::int64_t integer = 0;
        double real = 0.0;
        std::string bytes;  // text or blob
    };
    struct Row {
        std::string key;
        int kind = 0;
        Value value;
    };
    struct Result {
        std::vector<Row> rows;                 // in key order, each key once
        std::optional<std::int64_t> recorded;  // the row count the file kept, when it reads
        size_t probes = 0;                     // seeks made past damaged pages
    };

    static constexpr size_t kMaxProbes = 4096;
    static constexpr size_t kMaxRows = 10'000'000;

    static Result Read(const std::string& path);
};

}  // namespace engine
