#pragma once
// A prepared SQLite statement whose values are always bound parameters: outside input
// never becomes SQL text. Start() resets it for a new use; Step() moves to the next row.
#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine::online {

class SqlStatement {
public:
    SqlStatement(sqlite3* db, const char* sql);
    ~SqlStatement();
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;

    bool Prepared() const { return stmt_ != nullptr; }
    SqlStatement& Start();
    SqlStatement& Bind(int index, std::string_view text);
    SqlStatement& Bind(int index, int64_t value);
    SqlStatement& BindDouble(int index, double value);
    SqlStatement& BindNull(int index);
    // True on a row; false at the end or on a failure (Failed tells which).
    bool Step();
    // Runs to the end; true when it got there without a failure.
    bool Run();
    bool Failed() const { return failed_; }

    enum class Type { Integer, Float, Text, Blob, Null };
    Type ColumnType(int column) const;
    int64_t Int(int column) const;
    double Double(int column) const;
    std::string Text(int column) const;

    // How often the last uses stepped through a table or index from end to end, and how
    // many sorts they needed (the ordered queries must need neither).
    int FullScanSteps() const;
    int Sorts() const;
    void ResetCounters();

private:
    sqlite3_stmt* stmt_ = nullptr;
    bool failed_ = false;
};

}  // namespace engine::online
