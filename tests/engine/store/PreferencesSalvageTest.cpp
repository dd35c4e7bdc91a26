// A damaged preferences database is salvaged row by row: every row on a page that still
// reads goes into a fresh store, the damaged file is kept aside under a name that never
// overwrites an earlier one, and one line tells how many rows were kept and lost.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/Preferences.h"

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using engine::Preferences;

namespace {

constexpr int kRows = 3003;

std::string Key(int i) {
    std::string n = std::to_string(i);
    return "key" + std::string(4 - std::min<size_t>(4, n.size()), '0') + n;
}
std::string Text(int i) { return "value " + std::to_string(i) + " " + std::string(90, 'v'); }

std::string ReadFile(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Rows of the three kinds, as the store's own sets would leave them.
bool HasRow(const Preferences& p, int i) {
    switch (i % 3) {
        case 0:
            return p.GetInt(Key(i), -1) == i * 7;
        case 1:
            return p.GetFloat(Key(i), -1.0f) == static_cast<float>(i) + 0.25f;
        default:
            return p.GetString(Key(i)) == Text(i);
    }
}

class PreferencesSalvageTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderr(false);
        std::string tmpl = (fs::temp_directory_path() / "salvage-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        path_ = dir_ + "/" + Preferences::kFileName;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
        engine::Log::SetStderr(true);
    }

    // A real store of kRows rows: made by the store (its table, its row count), filled in
    // one transaction (thousands of durable sets would take a minute on a real disk).
    void MakeStore() {
        { Preferences p(path_); }
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_stmt* s = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)", -1, &s,
                                     nullptr),
                  SQLITE_OK);
        for (int i = 0; i < kRows; ++i) {
            const std::string key = Key(i), text = Text(i);
            sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(s, 2, i % 3 + 1);
            if (i % 3 == 0) sqlite3_bind_int64(s, 3, i * 7);
            if (i % 3 == 1) sqlite3_bind_double(s, 3, static_cast<float>(i) + 0.25f);
            if (i % 3 == 2) sqlite3_bind_text(s, 3, text.c_str(), -1, SQLITE_TRANSIENT);
            ASSERT_EQ(sqlite3_step(s), SQLITE_DONE);
            sqlite3_reset(s);
        }
        sqlite3_finalize(s);
        ASSERT_EQ(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);  // the last connection: the log is checkpointed into the file
        ASSERT_FALSE(fs::exists(path_ + "-wal"));
    }

    struct Page {
        int number;
        int cells;
    };
    // The leaf pages of the table, in key order, with their row counts (SQLite's dbstat).
    std::vector<Page> Leaves() const {
        std::vector<Page> out;
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
        sqlite3_stmt* s = nullptr;
        EXPECT_EQ(
            sqlite3_prepare_v2(db,
                               "SELECT pageno, ncell FROM dbstat WHERE name = 'prefs' AND pagetype = 'leaf' "
                               "ORDER BY path",
                               -1, &s, nullptr),
            SQLITE_OK);
        while (sqlite3_step(s) == SQLITE_ROW)
            out.push_back({sqlite3_column_int(s, 0), sqlite3_column_int(s, 1)});
        sqlite3_finalize(s);
        sqlite3_close(db);
        return out;
    }

    // Overwrites a whole page on the disk with garbage.
    void Damage(int page) {
        std::fstream f(path_, std::ios::binary | std::ios::in | std::ios::out);
        ASSERT_TRUE(f);
        f.seekp(static_cast<std::streamoff>(page - 1) * 4096);
        std::string garbage(4096, '\0');
        for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>((i * 131 + 7) ^ 0x5A);
        f.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
    }

    size_t Readable() const {
        Preferences p(path_);
        size_t n = 0;
        for (int i = 0; i < kRows; ++i) n += HasRow(p, i);
        return n;
    }

    static size_t CountLines(const LogCapture& log, const std::string& fragment) {
        size_t n = 0;
        for (auto& l : log.Lines()) n += l.text.find(fragment) != std::string::npos;
        return n;
    }

    std::string dir_;
    std::string path_;
};

TEST_F(PreferencesSalvageTest, OneDamagedPageLosesOnlyItsRows) {
    MakeStore();
    const std::vector<Page> leaves = Leaves();
    ASSERT_GE(leaves.size(), 20u) << "the table should span many pages";
    const Page middle = leaves[leaves.size() / 2];
    Damage(middle.number);
    const std::string damaged = ReadFile(path_);

    LogCapture log;
    const auto start = std::chrono::steady_clock::now();
    size_t kept = 0;
    {
        Preferences p(path_);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        EXPECT_TRUE(p.IsPersistent());
        for (int i = 0; i < kRows; ++i) kept += HasRow(p, i);
        std::cout << "[ salvage  ] " << kept << " of " << kRows << " rows kept, " << middle.cells
                  << " on the damaged page " << middle.number << " of " << leaves.size()
                  << " leaves; open took " << ms << " ms\n";
    }
    EXPECT_EQ(kept, static_cast<size_t>(kRows - middle.cells));
    const std::string expected =
        "kept " + std::to_string(kRows - middle.cells) + " rows, lost " + std::to_string(middle.cells) + ";";
    EXPECT_EQ(CountLines(log, expected), 1u) << "one line with the counts";
    EXPECT_EQ(CountLines(log, "kept "), 1u);
    EXPECT_TRUE(ReadFile(path_ + ".corrupt") == damaged) << "the damaged file is kept aside as it was";

    // The salvaged store is a sound one: it opens without a line and holds the rows.
    log.Clear();
    EXPECT_EQ(Readable(), kept);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);

    // Damaged again: a second copy aside, the first untouched.
    const std::vector<Page> again = Leaves();
    Damage(again[again.size() / 3].number);
    const std::string damagedAgain = ReadFile(path_);
    {
        Preferences p(path_);
        EXPECT_TRUE(p.IsPersistent());
    }
    EXPECT_TRUE(ReadFile(path_ + ".corrupt") == damaged) << "the first copy is untouched";
    EXPECT_TRUE(ReadFile(path_ + ".corrupt.1") == damagedAgain) << "a second copy";
    EXPECT_EQ(Readable(), kept - static_cast<size_t>(again[again.size() / 3].cells));
}

TEST_F(PreferencesSalvageTest, RowsBetweenSeveralDamagedPagesAreFound) {
    struct Case {
        const char* name;
        std::vector<double> where;  // positions among the leaves, 0 first .. 1 last
        // Rows lost beside the damaged leaves' own: the row that divides two damaged
        // neighbours sits on their parent page, and every way to it leads through one of them.
        int alsoLost;
    };
    const Case cases[] = {
        {"first and last leaves", {0.0, 1.0}, 0},
        {"three leaves apart", {0.2, 0.5, 0.8}, 0},
        {"two neighbours", {0.5, 0.52}, 1},
        {"every tenth leaf", {0.05, 0.15, 0.25, 0.35, 0.45, 0.55, 0.65, 0.75, 0.85, 0.95}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        for (auto& e : fs::directory_iterator(dir_)) fs::remove(e.path(), ec);
        MakeStore();
        const std::vector<Page> leaves = Leaves();
        std::vector<int> hit;
        int lost = c.alsoLost;
        for (double w : c.where) {
            const size_t i = static_cast<size_t>(w * static_cast<double>(leaves.size() - 1) + 0.5);
            if (std::find(hit.begin(), hit.end(), leaves[i].number) != hit.end()) continue;
            hit.push_back(leaves[i].number);
            lost += leaves[i].cells;
            Damage(leaves[i].number);
        }
        LogCapture log;
        EXPECT_EQ(Readable(), static_cast<size_t>(kRows - lost));
        EXPECT_EQ(
            CountLines(log, "kept " + std::to_string(kRows - lost) + " rows, lost " + std::to_string(lost)),
            1u);
        EXPECT_TRUE(fs::exists(path_ + ".corrupt"));
    }
}

TEST_F(PreferencesSalvageTest, AStoreWithoutARowCountGetsOne) {
    // A store written before the row count existed: the same table, nothing else.
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(
            sqlite3_exec(db,
                         "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) "
                         "WITHOUT ROWID;"
                         "INSERT INTO prefs VALUES ('a', 1, 5), ('b', 3, 'text');",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
        sqlite3_close(db);
    }
    LogCapture log;
    {
        Preferences p(path_);
        EXPECT_EQ(p.GetInt("a"), 5);
        EXPECT_EQ(p.GetString("b"), "text");
        EXPECT_TRUE(p.SetInt("c", 1));
        EXPECT_TRUE(p.SetInt("a", 6));  // a change, not a new row
        EXPECT_TRUE(p.DeleteKey("b"));
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    ASSERT_EQ(
        sqlite3_prepare_v2(db, "SELECT n, (SELECT count(*) FROM prefs) FROM prefs_count", -1, &s, nullptr),
        SQLITE_OK);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(s, 0), 2);
    EXPECT_EQ(sqlite3_column_int(s, 1), 2);
    sqlite3_finalize(s);
    sqlite3_close(db);
}

TEST_F(PreferencesSalvageTest, RowsOnlyInTheLogAreKeptAndTheLogGoesAsideWithTheFile) {
    MakeStore();
    const std::vector<Page> leaves = Leaves();
    // A writer killed after its sets: they are in the write-ahead log, not in the file.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        engine::Log::SetStderr(false);
        Preferences p(path_);
        for (int i = 0; i < 50; ++i) p.SetString("zz_late" + std::to_string(i), "late");
        p.SetInt(Key(0), -5);  // a change to a row of the first page
        kill(getpid(), SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(fs::exists(path_ + "-wal"));
    // A page in the middle that the writer did not touch.
    const Page middle = leaves[leaves.size() / 2];
    Damage(middle.number);
    const std::string file = ReadFile(path_), log = ReadFile(path_ + "-wal");

    LogCapture lines;
    {
        Preferences p(path_);
        EXPECT_TRUE(p.IsPersistent());
        for (int i = 0; i < 50; ++i) EXPECT_EQ(p.GetString("zz_late" + std::to_string(i)), "late") << i;
        EXPECT_EQ(p.GetInt(Key(0)), -5);
    }
    EXPECT_EQ(CountLines(lines, "kept " + std::to_string(kRows + 50 - middle.cells) + " rows, lost " +
                                    std::to_string(middle.cells) + ";"),
              1u);
    EXPECT_TRUE(ReadFile(path_ + ".corrupt") == file);
    EXPECT_TRUE(ReadFile(path_ + ".corrupt-wal") == log) << "the log belongs to the damaged file";
}

TEST_F(PreferencesSalvageTest, RowsThatCannotBeWrittenAnewServeTheRunFromMemory) {
    MakeStore();
    const std::vector<Page> leaves = Leaves();
    Damage(leaves[leaves.size() / 2].number);
    const std::string damaged = ReadFile(path_);
    {
        // A full disk, as far as the store can tell: the fresh store cannot be written.
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        auto old = signal(SIGXFSZ, SIG_IGN);
        rlimit full = saved;
        full.rlim_cur = 65536;  // room for the shared-memory index, not for the store
        setrlimit(RLIMIT_FSIZE, &full);
        LogCapture log;
        {
            Preferences p(path_);
            EXPECT_FALSE(p.IsPersistent());
            EXPECT_EQ(p.GetString(Key(2)), Text(2)) << "the salvaged rows, in memory";
            EXPECT_TRUE(log.Contains("cannot be replaced"));
            EXPECT_TRUE(log.Contains("for this run"));
        }
        setrlimit(RLIMIT_FSIZE, &saved);
        signal(SIGXFSZ, old);
    }
    EXPECT_TRUE(ReadFile(path_) == damaged) << "left as it was, for the next start";
    EXPECT_FALSE(fs::exists(path_ + ".corrupt"));
    for (auto& e : fs::directory_iterator(dir_))
        EXPECT_EQ(e.path().filename().string().find(".tmp."), std::string::npos) << e.path();
    // The next start, with room again, salvages it.
    EXPECT_EQ(Readable(), static_cast<size_t>(kRows - leaves[leaves.size() / 2].cells));
    EXPECT_TRUE(fs::exists(path_ + ".corrupt"));
}

}  // namespace
