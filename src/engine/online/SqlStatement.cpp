/*
 * Runs one prepared SQLite statement again and again: Start clears the previous use, the Bind
 * calls chain on what it returns, then Step or Run executes and the column readers look at the
 * current row. After Start, a statement that never prepared or a bind that failed is remembered in
 * failed_, and Step then refuses to run, so a whole chain needs one check at its end.
 */
#include "engine/online/SqlStatement.h"

#include <sqlite3.h>

#include "engine/core/Log.h"

namespace engine::online {

SqlStatement::SqlStatement(sqlite3* db, const char* sql) {
    // The persistent flag hints to SQLite that the statement will be kept and reused; -1 reads the
    // SQL up to its terminating zero.
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) != SQLITE_OK) {
        Log::Error(std::string("[Cloud] cannot prepare a statement: ") + sqlite3_errmsg(db));
        stmt_ = nullptr;
    }
}

SqlStatement::~SqlStatement() { sqlite3_finalize(stmt_); }

SqlStatement& SqlStatement::Start() {
    failed_ = !stmt_;
    if (stmt_) {
        // Reset comes before any bind, because SQLite refuses to bind to a statement that was
        // stepped and not reset. Bindings survive a reset, so they are cleared too: a parameter
        // left unbound is NULL, not its value from the last use.
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    return *this;
}

// Parameters count from 1, columns from 0. SQLite copies the text during the call, so the view
// need not outlive it.
SqlStatement& SqlStatement::Bind(int index, std::string_view text) {
    // An empty view may carry a null pointer, which SQLite would bind as NULL, not "".
    if (stmt_ && sqlite3_bind_text(stmt_, index, text.data() ? text.data() : "", int(text.size()),
                                   SQLITE_TRANSIENT) != SQLITE_OK)
        failed_ = true;
    return *this;
}

SqlStatement& SqlStatement::Bind(int index, int64_t value) {
    if (stmt_ && sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) failed_ = true;
    return *this;
}

SqlStatement& SqlStatement::BindDouble(int index, double value) {
    if (stmt_ && sqlite3_bind_double(stmt_, index, value) != SQLITE_OK) failed_ = true;
    return *this;
}

SqlStatement& SqlStatement::BindNull(int index) {
    if (stmt_ && sqlite3_bind_null(stmt_, index) != SQLITE_OK) failed_ = true;
    return *this;
}

bool SqlStatement::Step() {
    if (failed_ || !stmt_) return false;
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) {
        failed_ = true;
        Log::Error(std::string("[Cloud] a database statement failed: ") +
                   sqlite3_errmsg(sqlite3_db_handle(stmt_)));
    }
    return false;
}

bool SqlStatement::Run() {
    while (Step()) {
    }
    return !failed_;
}

SqlStatement::Type SqlStatement::ColumnType(int column) const {
    switch (sqlite3_column_type(stmt_, column)) {
        case SQLITE_INTEGER:
            return Type::Integer;
        case SQLITE_FLOAT:
            return Type::Float;
        case SQLITE_TEXT:
            return Type::Text;
        case SQLITE_BLOB:
            return Type::Blob;
        default:
            return Type::Null;
    }
}

int64_t SqlStatement::Int(int column) const { return sqlite3_column_int64(stmt_, column); }
double SqlStatement::Double(int column) const { return sqlite3_column_double(stmt_, column); }

std::string SqlStatement::Text(int column) const {
    // The text is fetched before its byte count, since fetching may convert the value and change
    // its size. The count preserves zero bytes inside the text.
    const unsigned char* t = sqlite3_column_text(stmt_, column);
    int n = sqlite3_column_bytes(stmt_, column);
    return t ? std::string(reinterpret_cast<const char*>(t), size_t(n)) : std::string();
}

int SqlStatement::FullScanSteps() const {
    return stmt_ ? sqlite3_stmt_status(stmt_, SQLITE_STMTSTATUS_FULLSCAN_STEP, 0) : 0;
}
int SqlStatement::Sorts() const { return stmt_ ? sqlite3_stmt_status(stmt_, SQLITE_STMTSTATUS_SORT, 0) : 0; }

void SqlStatement::ResetCounters() {
    if (!stmt_) return;
    sqlite3_stmt_status(stmt_, SQLITE_STMTSTATUS_FULLSCAN_STEP, 1);
    sqlite3_stmt_status(stmt_, SQLITE_STMTSTATUS_SORT, 1);
}

}  // namespace engine::online
