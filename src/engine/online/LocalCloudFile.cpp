/*
 * Opens the SQLite database behind the local cloud and runs posted jobs on it through a worker.
 * The constructor tries the file, moves a damaged one aside to start a new one, and otherwise
 * falls back to a database in memory. The node store and the account store share the one
 * connection that TryOpen opens and Close ends. The constructor finishes its own reads before the
 * worker exists, and the destructor drops the worker before closing, so neither overlaps with a
 * job.
 */
#include "engine/online/LocalCloudFile.h"

#include <sqlite3.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/online/LocalAccountStore.h"
#include "engine/online/LocalNodeStore.h"

namespace engine::online {
namespace {

constexpr const char* kTag = "[Cloud] ";

// Run at every open, so each statement leaves an existing table or index alone. The keys carry
// rules: an identity of a provider belongs to one uid, an app has one session, and two children of
// a parent cannot share a kord. The num column has no type, so SQLite stores numbers as they are
// bound.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS nodes (
  path TEXT PRIMARY KEY NOT NULL,
  parent TEXT NOT NULL,
  grand TEXT,
  name TEXT NOT NULL,
  kord TEXT NOT NULL,
  pkord TEXT,
  rank INTEGER NOT NULL,
  num,
  str TEXT
) WITHOUT ROWID;
CREATE UNIQUE INDEX IF NOT EXISTS nodes_children ON nodes (parent, kord);
CREATE INDEX IF NOT EXISTS nodes_order ON nodes (grand, name, rank, num, str, pkord);
CREATE TABLE IF NOT EXISTS accounts (
  uid TEXT PRIMARY KEY NOT NULL,
  display_name TEXT NOT NULL,
  photo_url TEXT NOT NULL
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS identities (
  provider TEXT NOT NULL,
  identity TEXT NOT NULL,
  uid TEXT NOT NULL,
  PRIMARY KEY (provider, identity)
) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS identities_uid ON identities (uid, provider);
CREATE TABLE IF NOT EXISTS sessions (
  app TEXT PRIMARY KEY NOT NULL,
  uid TEXT NOT NULL,
  token TEXT NOT NULL
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS provider_accounts (
  provider TEXT NOT NULL,
  identity TEXT NOT NULL,
  display_name TEXT NOT NULL,
  photo_url TEXT NOT NULL,
  token TEXT,
  remembered INTEGER NOT NULL DEFAULT 0,
  seq INTEGER NOT NULL,
  PRIMARY KEY (provider, identity)
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS provider_friends (
  provider TEXT NOT NULL,
  identity TEXT NOT NULL,
  friend TEXT NOT NULL,
  PRIMARY KEY (provider, identity, friend)
) WITHOUT ROWID;
)sql";

// Extended result codes keep the primary code in the low byte: SQLITE_CORRUPT_VTAB is 267, and 267
// & 0xff is 11, SQLITE_CORRUPT. TryOpen turns extended codes on, so a plain comparison would miss
// these.
bool IsCorrupt(int rc) {
    rc &= 0xff;
    return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB;
}

}  // namespace

LocalCloudFile::LocalCloudFile(const std::string& path) : path_(path) {
    std::error_code ec;
    auto parent = std::filesystem::path(path).parent_path();
    // The error is not looked at here: a folder that cannot be made shows up as a failed open
    // below.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    Opened r = TryOpen(path);
    // Only a damaged file is moved. One that merely failed to open, for instance because it is
    // locked, stays in place and this run uses memory.
    if (r == Opened::Corrupt) {
        MoveAside();
        r = TryOpen(path);
    }
    if (r == Opened::Ok) {
        persistent_ = true;
    } else {
        Log::Error(kTag + std::string("keeping the cloud in memory for this run; nothing will be saved"));
        usable_ = TryOpen(":memory:") == Opened::Ok;
        if (!usable_) Log::Error(kTag + std::string("no cloud database at all"));
    }
    if (usable_) {
        // A session whose user cannot be loaded is not restored, so the default app then starts
        // signed out.
        if (auto session = accounts_->SavedDefaultSession()) {
            bool failed = false;
            if (auto user = accounts_->LoadUser(session->uid, failed))
                saved_ = SavedSession{*user, session->token};
        }
        EndReads();
    }
    worker_ = std::make_unique<SerialWorker>();
}

LocalCloudFile::~LocalCloudFile() {
    // The worker goes first, since its jobs use the stores and the connection that Close takes
    // away.
    worker_.reset();
    Close();
}

// A job is run even when no database could be opened, so it must ask IsUsable before it touches
// the stores.
void LocalCloudFile::Post(std::function<void(LocalCloudFile&)> job) {
    worker_->Post([this, job = std::move(job)] {
        job(*this);
        EndReads();
    });
}

void LocalCloudFile::EndReads() {
    // A statement stopped at a row (a look-up that took the first) keeps its read open, and
    // with it the log: nothing written after it could be folded into the file, so the log
    // would grow with every write for the rest of the run.
    if (!db_) return;
    // A busy statement has been stepped but neither run to its end nor reset. Resetting it ends
    // the read and keeps it prepared for its next use.
    for (sqlite3_stmt* s = sqlite3_next_stmt(db_, nullptr); s; s = sqlite3_next_stmt(db_, s))
        if (sqlite3_stmt_busy(s)) sqlite3_reset(s);
}

// The stores go before the connection, because sqlite3_close refuses to close while prepared
// statements remain. It may be called again when nothing is open, as TryOpen does at its start.
void LocalCloudFile::Close() {
    nodes_.reset();
    accounts_.reset();
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    usable_ = false;
}

LocalCloudFile::Opened LocalCloudFile::TryOpen(const std::string& file) {
    Close();
    int rc = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // The message is read before Close, as it belongs to the connection. SQLite can hand back a
    // connection even when opening fails, so that path closes too.
    auto fail = [&](const char* what, bool corrupt) {
        Log::Error(kTag + std::string(what) + " " + file + ": " +
                   (db_ ? sqlite3_errmsg(db_) : "out of memory"));
        Close();
        return corrupt ? Opened::Corrupt : Opened::Failed;
    };
    if (rc != SQLITE_OK) return fail("cannot open", false);
    sqlite3_extended_result_codes(db_, 1);
    // A lock held by another connection is waited for up to 3 seconds before a call reports busy.
    sqlite3_busy_timeout(db_, 3000);
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
    bool ok = false;
    if (rc == SQLITE_OK) {
        // A sound database answers with the single row "ok"; another text describes damage. So
        // SQLITE_ROW with ok still false means damaged, while a code such as SQLITE_BUSY means
        // only that the file could not be read now.
        rc = sqlite3_step(check);
        if (rc == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(check, 0);
            ok = t && std::string_view(reinterpret_cast<const char*>(t)) == "ok";
        }
    }
    sqlite3_finalize(check);
    // A file that answers but is not sound is damaged; one that cannot be read at all (locked)
    // is left as it is.
    if (!ok) return fail("not a readable database:", IsCorrupt(rc) || rc == SQLITE_ROW);
    // Each write is on the disk when its task ends: a write-ahead log, flushed at commit.
    if (sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail("cannot configure", false);
    rc = sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr);
    // A plain SQLITE_ERROR also counts as damage here: if an existing nodes table has no kord
    // column, its creation is skipped and the index on it then fails.
    if (rc != SQLITE_OK)
        return fail("cannot create the tables in", IsCorrupt(rc) || (rc & 0xff) == SQLITE_ERROR);
    nodes_ = std::make_unique<LocalNodeStore>(db_);
    accounts_ = std::make_unique<LocalAccountStore>(db_);
    // Tables of the same names but another shape: not ours.
    if (!nodes_->Ready() || !accounts_->Ready()) return fail("unexpected table layout in", true);
    // Set last, so the file counts as usable only once the check, the tables and both stores have
    // passed.
    usable_ = true;
    return Opened::Ok;
}

// The connection must be closed by now; a failed TryOpen has seen to that.
void LocalCloudFile::MoveAside() {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::exists(path_, ec)) return;
    const std::string aside = path_ + ".corrupt";
    // One damaged copy is kept, the latest. Its old log must go as well, or SQLite would pair it
    // with the file moved here next.
    fs::remove(aside, ec);
    fs::remove(aside + "-wal", ec);
    fs::rename(path_, aside, ec);
    if (ec) {
        Log::Error(kTag + std::string("cannot move ") + path_ + " aside: " + ec.message());
        return;
    }
    // SQLite finds the log by the database's name plus "-wal", so it has to move along: it may
    // hold writes not yet in the file, and must not lie beside the new database. The "-shm" file
    // is only an index of the log and can be rebuilt.
    if (fs::exists(path_ + "-wal", ec)) fs::rename(path_ + "-wal", aside + "-wal", ec);
    fs::remove(path_ + "-shm", ec);
    Log::Error(kTag + std::string("moved the damaged cloud database to ") + aside + " and started empty");
}

}  // namespace engine::online
