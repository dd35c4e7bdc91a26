#include "engine/store/Preferences.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <mutex>
#include <optional>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/AtomicFile.h"
#include "engine/store/Folders.h"
#include "engine/store/PreferencesSalvage.h"

namespace engine {
namespace {

constexpr const char* kTag = "[Preferences] ";

// The value column has no declared type, so SQLite keeps each value in the storage
// class it was bound with (a string "12" stays text). The kind column says which
// typed get may read it; it also covers NaN, which SQLite stores as NULL.
enum Kind : int { kInt = 1, kFloat = 2, kString = 3 };

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL,"
    " value"
    ") WITHOUT ROWID";

// The number of rows, kept beside them by triggers in the same transaction as each
// change, so that a salvage of a damaged file can tell how many rows it lost.
constexpr const char* kRowCount =
    "CREATE TABLE IF NOT EXISTS prefs_count (n INTEGER NOT NULL);"
    "INSERT INTO prefs_count (n) SELECT count(*) FROM prefs WHERE NOT EXISTS (SELECT 1 FROM prefs_count);"
    "CREATE TRIGGER IF NOT EXISTS prefs_added AFTER INSERT ON prefs BEGIN"
    " UPDATE prefs_count SET n = n + 1; END;"
    "CREATE TRIGGER IF NOT EXISTS prefs_removed AFTER DELETE ON prefs BEGIN"
    " UPDATE prefs_count SET n = n - 1; END;";

// An upsert, not INSERT OR REPLACE: a replace deletes the old row without its delete
// trigger (unless recursive triggers are on), which would miscount.
constexpr const char* kSetSql =
    "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)"
    " ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";

enum class OpenResult { Ok, Corrupt, Failed };

bool IsCorruptCode(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string Quoted(std::string_view key) { return "\"" + std::string(key) + "\""; }

// An empty view may carry a null pointer, which SQLite would bind as NULL, not "".
int BindText(sqlite3_stmt* s, int index, std::string_view text) {
    return sqlite3_bind_text(s, index, text.data() ? text.data() : "", static_cast<int>(text.size()),
                             SQLITE_TRANSIENT);
}

using Rows = std::vector<PreferencesSalvage::Row>;

int BindValue(sqlite3_stmt* s, int index, const PreferencesSalvage::Value& v) {
    switch (v.type) {
        case SQLITE_INTEGER:
            return sqlite3_bind_int64(s, index, v.integer);
        case SQLITE_FLOAT:
            return sqlite3_bind_double(s, index, v.real);
        case SQLITE_TEXT:
            return BindText(s, index, v.bytes);
        case SQLITE_BLOB:
            return sqlite3_bind_blob(s, index, v.bytes.data(), static_cast<int>(v.bytes.size()),
                                     SQLITE_TRANSIENT);
        default:
            return sqlite3_bind_null(s, index);
    }
}

bool HasRows(sqlite3* db) {
    sqlite3_stmt* s = nullptr;
    bool any = sqlite3_prepare_v2(db, "SELECT 1 FROM prefs LIMIT 1", -1, &s, nullptr) == SQLITE_OK &&
               sqlite3_step(s) == SQLITE_ROW;
    sqlite3_finalize(s);
    return any;
}

// Adds the row count and its triggers to a store that lacks them (new, or written by an
// older version of the game), counting the rows it has.
int AddRowCount(sqlite3* db, const std::string& file) {
    sqlite3_stmt* s = nullptr;
    int present = 0;
    int rc = sqlite3_prepare_v2(
        db,
        "SELECT count(*) FROM sqlite_schema WHERE name IN ('prefs_count', 'prefs_added', 'prefs_removed')",
        -1, &s, nullptr);
    if (rc == SQLITE_OK && (rc = sqlite3_step(s)) == SQLITE_ROW) present = sqlite3_column_int(s, 0);
    sqlite3_finalize(s);
    if (rc != SQLITE_ROW) return rc;
    if (present == 3) return SQLITE_OK;
    // Rows without their count: a store of an older version, worth a line (once).
    const bool older = HasRows(db);
    rc = sqlite3_exec(db, "SAVEPOINT row_count", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_exec(db, kRowCount, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) sqlite3_exec(db, "ROLLBACK TO row_count", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "RELEASE row_count", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK && older)
        Log::Info(kTag + file + " is a store of an older version: its rows are now counted");
    return rc;
}

// Writes rows into a store with the table in place, in one transaction.
int InsertRows(sqlite3* db, const Rows& rows) {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db, kSetSql, -1, &s, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (size_t i = 0; rc == SQLITE_OK && i < rows.size(); ++i) {
        rc = BindText(s, 1, rows[i].key);
        if (rc == SQLITE_OK) rc = sqlite3_bind_int(s, 2, rows[i].kind);
        if (rc == SQLITE_OK) rc = BindValue(s, 3, rows[i].value);
        if (rc == SQLITE_OK) rc = sqlite3_step(s) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db);
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return rc;
}

// A complete new store in `file` (an empty file of ours) holding the rows, flushed to
// the disk. No journal: a build that is cut short is a temporary file nobody opens.
bool BuildStore(const std::string& file, const Rows& rows, std::string* why) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "PRAGMA journal_mode=OFF", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = AddRowCount(db, file);
    if (rc == SQLITE_OK) rc = InsertRows(db, rows);
    if (rc != SQLITE_OK) *why = db ? sqlite3_errmsg(db) : "out of memory";
    if (sqlite3_close(db) != SQLITE_OK && rc == SQLITE_OK) {
        rc = SQLITE_ERROR;
        *why = "cannot close " + file;
    }
    if (rc != SQLITE_OK) return false;
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    const bool flushed = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    if (!flushed) *why = "cannot flush " + file + ": " + std::strerror(errno);
    return flushed;
}

}  // namespace

struct Preferences::Impl {
    std::string path;
    bool persistent = false;
    mutable std::mutex mu;
    sqlite3* db = nullptr;
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* set = nullptr;
    sqlite3_stmt* has = nullptr;
    sqlite3_stmt* del = nullptr;
    sqlite3_stmt* delAll = nullptr;

    ~Impl() { Close(); }

    void Close() {
        for (sqlite3_stmt** s : {&get, &set, &has, &del, &delAll}) {
            sqlite3_finalize(*s);
            *s = nullptr;
        }
        if (db) sqlite3_close(db);
        db = nullptr;
    }

    std::string Error() const { return db ? sqlite3_errmsg(db) : "out of memory"; }

    OpenResult Fail(int rc, const std::string& what, const std::string& file) {
        Log::Error(kTag + what + " " + file + ": " + Error());
        Close();
        return IsCorruptCode(rc) ? OpenResult::Corrupt : OpenResult::Failed;
    }

    OpenResult Check(const std::string& file) {
        sqlite3_stmt* check = nullptr;
        int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
        if (rc != SQLITE_OK) return Fail(rc, "not a readable database:", file);
        bool ok = false;
        rc = sqlite3_step(check);
        if (rc == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(check, 0);
            ok = t && std::string_view(reinterpret_cast<const char*>(t)) == "ok";
        }
        sqlite3_finalize(check);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) return Fail(rc, "not a readable database:", file);
        if (!ok) {
            Log::Error(kTag + std::string("integrity check failed for ") + file);
            Close();
            return OpenResult::Corrupt;
        }
        return OpenResult::Ok;
    }

    OpenResult Prepare(const std::pair<sqlite3_stmt**, const char*>* statements, size_t count,
                       const std::string& file) {
        for (size_t i = 0; i < count; ++i) {
            int rc = sqlite3_prepare_v2(db, statements[i].second, -1, statements[i].first, nullptr);
            if (rc != SQLITE_OK) {
                // A table "prefs" of another shape: not ours, so not usable.
                if ((rc & 0xff) == SQLITE_ERROR) rc = SQLITE_CORRUPT;
                return Fail(rc, "unexpected table layout in", file);
            }
        }
        return OpenResult::Ok;
    }

    // Every step that reads the file runs here, so a damaged file shows at open time
    // and not as a failed set halfway through a session. The checks come before
    // anything that writes, so a file found unusable is kept aside as it was; until
    // then, closing does not checkpoint the write-ahead log into the file.
    OpenResult TryOpen(const std::string& file) {
        int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) return Fail(rc, "cannot open", file);
        sqlite3_extended_result_codes(db, 1);
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        // Another copy of the game may hold the lock for a moment.
        sqlite3_busy_timeout(db, 3000);
        if (OpenResult r = Check(file); r != OpenResult::Ok) return r;

        rc = sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return Fail(rc, "cannot create the table in", file);
        const std::pair<sqlite3_stmt**, const char*> reads[] = {
            {&get, "SELECT kind, value FROM prefs WHERE key = ?1"},
            {&has, "SELECT 1 FROM prefs WHERE key = ?1"},
        };
        if (OpenResult r = Prepare(reads, std::size(reads), file); r != OpenResult::Ok) return r;
        rc = AddRowCount(db, file);
        if (rc != SQLITE_OK) {
            if ((rc & 0xff) == SQLITE_ERROR) rc = SQLITE_CORRUPT;  // a "prefs_count" of another shape
            return Fail(rc, "cannot add the row count to", file);
        }
        const std::pair<sqlite3_stmt**, const char*> writes[] = {
            {&set, kSetSql},
            {&del, "DELETE FROM prefs WHERE key = ?1"},
            {&delAll, "DELETE FROM prefs"},
        };
        if (OpenResult r = Prepare(writes, std::size(writes), file); r != OpenResult::Ok) return r;
        // Durability: write-ahead log with synchronous=FULL. A commit appends its pages
        // to the log and flushes it once before returning, so each set is on the disk
        // when the call returns, at one flush a set (a rollback journal needs several:
        // journal, database, journal removal). A process crash or a power cut then
        // loses nothing that was set; an interrupted commit is rolled back on open.
        rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return Fail(rc, "cannot switch to the write-ahead log in", file);
        rc = sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return Fail(rc, "cannot configure", file);
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        return OpenResult::Ok;
    }

    // The damaged file keeps its name until the fresh store is renamed over it: it gets
    // a second name first, and its log and journal (which belong to it, and must never
    // be applied to the fresh store) move to that name.
    bool KeepAside(std::string* aside, std::string* why) {
        if (!AtomicFile::KeepAside(path, ".corrupt", AtomicFile::Aside::Link, aside, why)) return false;
        for (const char* companion : {"-wal", "-journal"}) {
            const std::string from = path + companion;
            std::error_code ec;
            if (!std::filesystem::exists(std::filesystem::symlink_status(from, ec))) continue;
            std::string kept;
            // Its own name when the one beside the copy is taken (by an older copy's).
            if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, (*aside + companion).c_str(),
                            RENAME_NOREPLACE) != 0 &&
                !AtomicFile::KeepAside(from, ".corrupt", AtomicFile::Aside::Move, &kept, why)) {
                return false;
            }
        }
        std::error_code ec;
        std::filesystem::remove(path + "-shm", ec);
        return true;
    }

    // Salvages a damaged store: the rows that still read go into a fresh store, built
    // beside it under a temporary name and renamed over it, so a crash at any point
    // leaves either the damaged file or the fresh one in place. The rows stay in *rows
    // when they could not be put on the disk, for the in-memory store of this run.
    OpenResult Salvage(Rows* rows) {
        PreferencesSalvage::Result found = PreferencesSalvage::Read(path);
        *rows = std::move(found.rows);
        const std::string kept = std::to_string(rows->size()) + (rows->size() == 1 ? " row" : " rows");
        const std::string lost = found.recorded
                                     ? std::to_string(std::max<std::int64_t>(
                                           0, *found.recorded - static_cast<std::int64_t>(rows->size())))
                                     : std::string("an unknown number");
        std::string tmp, aside, why;
        bool placed = AtomicFile::CreateTemporary(path, &tmp, &why) && BuildStore(tmp, *rows, &why) &&
                      KeepAside(&aside, &why);
        if (placed && ::rename(tmp.c_str(), path.c_str()) != 0) {
            why = "cannot rename " + tmp + " over " + path + ": " + std::strerror(errno);
            placed = false;
        }
        if (!placed) {
            if (!tmp.empty()) ::unlink(tmp.c_str());
            Log::Error(kTag + std::string("the damaged store ") + path + " cannot be replaced (" + why +
                       "): kept " + kept + " for this run, lost " + lost);
            return OpenResult::Failed;
        }
        Log::Error(kTag + std::string("the store ") + path + " was damaged: kept " + kept + ", lost " + lost +
                   "; the damaged file is kept as " + aside);
        OpenResult r = TryOpen(path);
        if (r == OpenResult::Ok) rows->clear();
        return r;
    }

    void Open() {
        std::error_code ec;
        std::filesystem::path parent = std::filesystem::path(path).parent_path();
        if (!parent.empty()) std::filesystem::create_directories(parent, ec);

        Rows salvaged;
        OpenResult r = OpenResult::Failed;
        if (std::optional<std::string> kind = AtomicFile::ForeignKind(path)) {
            // A pipe would block the open; a folder or a device is nothing to salvage.
            Log::Error(kTag + path + " is not a regular file (" + *kind + "); it is left alone");
        } else {
            // No file is a first start; a file of no bytes is a store that lost everything.
            std::error_code sizeEc;
            if (std::filesystem::exists(path, sizeEc) && std::filesystem::file_size(path, sizeEc) == 0 &&
                !sizeEc)
                Log::Warning(kTag + path + " is empty: no setting was kept; it starts anew");
            r = TryOpen(path);
            if (r == OpenResult::Corrupt) r = Salvage(&salvaged);
        }
        if (r == OpenResult::Ok) {
            persistent = true;
            return;
        }
        Log::Error(kTag + std::string("keeping preferences in memory for this run; nothing will be saved"));
        if (TryOpen(":memory:") != OpenResult::Ok) {
            Log::Error(kTag + std::string("no preferences store at all"));
            return;
        }
        if (!salvaged.empty() && InsertRows(db, salvaged) != SQLITE_OK)
            Log::Error(kTag + std::string("cannot keep the salvaged rows in memory: ") + Error());
    }

    // Runs one statement with the key bound, and resets it whatever happens.
    template <class Bind, class Read>
    int Run(sqlite3_stmt* stmt, std::string_view key, Bind&& bind, Read&& read) const {
        if (!stmt) return SQLITE_MISUSE;
        int rc = BindText(stmt, 1, key);
        if (rc == SQLITE_OK) rc = bind(stmt);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(stmt);
            if (rc == SQLITE_ROW) read(stmt);
        }
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return rc;
    }

    static int NoBind(sqlite3_stmt*) { return SQLITE_OK; }
    static void NoRead(sqlite3_stmt*) {}

    // Error lines are written after the lock is released: a log listener may itself
    // read a preference.
    template <class Read>
    void Get(std::string_view key, Read&& read) const {
        std::string error;
        {
            std::lock_guard<std::mutex> lock(mu);
            int rc = Run(get, key, NoBind, read);
            if (rc != SQLITE_ROW && rc != SQLITE_DONE) error = Error();
        }
        if (!error.empty()) Log::Error(kTag + std::string("cannot read ") + Quoted(key) + ": " + error);
    }

    template <class Bind>
    bool Set(std::string_view key, Kind kind, Bind&& bindValue) {
        std::string error;
        {
            std::lock_guard<std::mutex> lock(mu);
            int rc = Run(
                set, key,
                [&](sqlite3_stmt* s) {
                    int r = sqlite3_bind_int(s, 2, kind);
                    return r == SQLITE_OK ? bindValue(s) : r;
                },
                NoRead);
            if (rc == SQLITE_DONE) return true;
            error = Error();
        }
        Log::Error(kTag + std::string("cannot set ") + Quoted(key) + ": " + error);
        return false;
    }
};

Preferences::Preferences(const std::string& path) : impl_(std::make_unique<Impl>()) {
    impl_->path = path;
    impl_->Open();
}

Preferences::~Preferences() = default;

int Preferences::GetInt(std::string_view key, int defaultValue) const {
    int out = defaultValue;
    impl_->Get(key, [&](sqlite3_stmt* s) {
        if (sqlite3_column_int(s, 0) != kInt || sqlite3_column_type(s, 1) != SQLITE_INTEGER) return;
        sqlite3_int64 v = sqlite3_column_int64(s, 1);
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
            out = static_cast<int>(v);
        }
    });
    return out;
}

float Preferences::GetFloat(std::string_view key, float defaultValue) const {
    float out = defaultValue;
    impl_->Get(key, [&](sqlite3_stmt* s) {
        if (sqlite3_column_int(s, 0) != kFloat) return;
        int type = sqlite3_column_type(s, 1);
        if (type == SQLITE_FLOAT) out = static_cast<float>(sqlite3_column_double(s, 1));
        if (type == SQLITE_NULL) out = std::numeric_limits<float>::quiet_NaN();
    });
    return out;
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
    std::string out(defaultValue);
    impl_->Get(key, [&](sqlite3_stmt* s) {
        if (sqlite3_column_int(s, 0) != kString || sqlite3_column_type(s, 1) != SQLITE_TEXT) return;
        const unsigned char* t = sqlite3_column_text(s, 1);
        int n = sqlite3_column_bytes(s, 1);
        out.assign(t ? reinterpret_cast<const char*>(t) : "", t ? static_cast<size_t>(n) : 0);
    });
    return out;
}

bool Preferences::SetInt(std::string_view key, int value) {
    return impl_->Set(key, kInt, [&](sqlite3_stmt* s) { return sqlite3_bind_int64(s, 3, value); });
}

bool Preferences::SetFloat(std::string_view key, float value) {
    return impl_->Set(key, kFloat, [&](sqlite3_stmt* s) {
        return std::isnan(value) ? sqlite3_bind_null(s, 3) : sqlite3_bind_double(s, 3, value);
    });
}

bool Preferences::SetString(std::string_view key, std::string_view value) {
    return impl_->Set(key, kString, [&](sqlite3_stmt* s) { return BindText(s, 3, value); });
}

bool Preferences::HasKey(std::string_view key) const {
    bool found = false;
    std::string error;
    {
        std::lock_guard<std::mutex> lock(impl_->mu);
        int rc = impl_->Run(impl_->has, key, Impl::NoBind, [&](sqlite3_stmt*) { found = true; });
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) error = impl_->Error();
    }
    if (!error.empty()) Log::Error(kTag + std::string("cannot read ") + Quoted(key) + ": " + error);
    return found;
}

bool Preferences::DeleteKey(std::string_view key) {
    std::string error;
    {
        std::lock_guard<std::mutex> lock(impl_->mu);
        int rc = impl_->Run(impl_->del, key, Impl::NoBind, Impl::NoRead);
        if (rc == SQLITE_DONE) return true;
        error = impl_->Error();
    }
    Log::Error(kTag + std::string("cannot delete ") + Quoted(key) + ": " + error);
    return false;
}

bool Preferences::DeleteAll() {
    std::string error;
    {
        std::lock_guard<std::mutex> lock(impl_->mu);
        if (!impl_->delAll) return false;
        int rc = sqlite3_step(impl_->delAll);
        sqlite3_reset(impl_->delAll);
        if (rc == SQLITE_DONE) return true;
        error = impl_->Error();
    }
    Log::Error(kTag + std::string("cannot delete all keys: ") + error);
    return false;
}

bool Preferences::IsPersistent() const { return impl_->persistent; }

const std::string& Preferences::Path() const { return impl_->path; }

namespace {

struct SharedStore {
    std::mutex mu;
    std::unique_ptr<Preferences> prefs;
};

SharedStore& SharedState() {
    static SharedStore* s = new SharedStore();  // never destroyed: threads may use it during exit
    return *s;
}

}  // namespace

Preferences& Preferences::Shared() {
    auto& s = SharedState();
    std::lock_guard<std::mutex> lock(s.mu);
    if (!s.prefs) s.prefs = std::make_unique<Preferences>(Folders::PersistentData() + "/" + kFileName);
    return *s.prefs;
}

void Preferences::OpenShared(const std::string& path) {
    auto& s = SharedState();
    std::lock_guard<std::mutex> lock(s.mu);
    s.prefs.reset();  // close the old file before opening another, maybe the same
    s.prefs = std::make_unique<Preferences>(path);
}

void Preferences::CloseShared() {
    auto& s = SharedState();
    std::lock_guard<std::mutex> lock(s.mu);
    s.prefs.reset();
}

}  // namespace engine
