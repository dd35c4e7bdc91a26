#include "engine/store/Preferences.h"

#include <sqlite3.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <mutex>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/store/Folders.h"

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

    // Every step that reads the file runs here, so a damaged file shows at open time
    // and not as a failed set halfway through a session. The checks come before
    // anything that writes, so a file found unusable is moved aside as it was.
    OpenResult TryOpen(const std::string& file) {
        int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) return Fail(rc, "cannot open", file);
        sqlite3_extended_result_codes(db, 1);
        // Another copy of the game may hold the lock for a moment.
        sqlite3_busy_timeout(db, 3000);

        sqlite3_stmt* check = nullptr;
        rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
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

        rc = sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return Fail(rc, "cannot create the table in", file);
        const std::pair<sqlite3_stmt**, const char*> statements[] = {
            {&get, "SELECT kind, value FROM prefs WHERE key = ?1"},
            {&set, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)"},
            {&has, "SELECT 1 FROM prefs WHERE key = ?1"},
            {&del, "DELETE FROM prefs WHERE key = ?1"},
            {&delAll, "DELETE FROM prefs"},
        };
        for (auto& [stmt, sql] : statements) {
            rc = sqlite3_prepare_v2(db, sql, -1, stmt, nullptr);
            if (rc != SQLITE_OK) {
                // A table "prefs" of another shape: not ours, so not usable.
                if ((rc & 0xff) == SQLITE_ERROR) rc = SQLITE_CORRUPT;
                return Fail(rc, "unexpected table layout in", file);
            }
        }
        // Durability: write-ahead log with synchronous=FULL. A commit appends its pages
        // to the log and flushes it once before returning, so each set is on the disk
        // when the call returns, at one flush a set (a rollback journal needs several:
        // journal, database, journal removal). A process crash or a power cut then
        // loses nothing that was set; an interrupted commit is rolled back on open.
        rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return Fail(rc, "cannot switch to the write-ahead log in", file);
        rc = sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return Fail(rc, "cannot configure", file);

        return OpenResult::Ok;
    }

    // Keeps the damaged file (and its log, which belongs to it) for whoever wants to
    // look at it, and clears the way for a fresh database.
    bool MoveAside() {
        namespace fs = std::filesystem;
        const std::string aside = path + ".corrupt";
        std::error_code ec;
        fs::rename(path, aside, ec);
        if (ec) {
            Log::Error(kTag + std::string("cannot move ") + path + " aside: " + ec.message());
            return false;
        }
        fs::remove(aside + "-wal", ec);
        if (fs::exists(path + "-wal", ec)) fs::rename(path + "-wal", aside + "-wal", ec);
        fs::remove(path + "-shm", ec);
        fs::remove(path + "-journal", ec);
        Log::Error(kTag + std::string("moved the damaged store to ") + aside + " and started empty");
        return true;
    }

    void Open() {
        std::error_code ec;
        std::filesystem::path parent = std::filesystem::path(path).parent_path();
        if (!parent.empty()) std::filesystem::create_directories(parent, ec);

        OpenResult r = TryOpen(path);
        if (r == OpenResult::Corrupt && MoveAside()) r = TryOpen(path);
        if (r == OpenResult::Ok) {
            persistent = true;
            return;
        }
        Log::Error(kTag + std::string("keeping preferences in memory for this run; nothing will be saved"));
        if (TryOpen(":memory:") != OpenResult::Ok) {
            Log::Error(kTag + std::string("no preferences store at all"));
        }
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
