/*
 * Checks a key-value store against real files on disk. Durability tests write through one store,
 * let it go out of scope and read through a second one on the same path, so they judge what
 * reached the file and not what an object remembers. The fixture hands each test a scratch folder
 * of its own, and free helpers build damaged databases for the recovery test. The crash test forks
 * a writer, kills it and compares the file with the reports that came through a pipe; its two
 * sides share one rule for what each key holds.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/Preferences.h"
#include "support/TempDataFolder.h"

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using engine::Preferences;

namespace {

class PreferencesTest : public ::testing::Test {
protected:
    // A fatal failure here skips the test body. With an empty dir_, a name like dir_ +
    // "/scratch1.db" would point at the root of the file system.
    void SetUp() override { ASSERT_FALSE(dir_.empty()); }

    // Binary mode keeps the bytes exactly as stored. A file that can't be opened reads as an empty
    // string, so a comparison fails instead of throwing.
    static std::string ReadFile(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // Replaces whatever the file held. The stream closes on return, so the bytes are in place
    // before a store opens the path.
    static void WriteFile(const std::string& p, const std::string& bytes) {
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    // A plain folder: these tests open their stores themselves.
    testsupport::TempFolder scratch_{"prefs-test"};
    // dir_ and path_ are initialised from scratch_, and members are built in declaration order, so
    // both must stay below it.
    const std::string& dir_ = scratch_.path();
    const std::string path_ = scratch_.File(Preferences::kFileName);
};

TEST_F(PreferencesTest, ValuesRoundTripAcrossReopen) {
    const std::vector<std::pair<std::string, int>> ints = {{"zero", 0},
                                                           {"neg", -1},
                                                           {"min", std::numeric_limits<int>::min()},
                                                           {"max", std::numeric_limits<int>::max()}};
    const std::vector<std::pair<std::string, float>> floats = {
        {"tenth", 0.1f},
        {"negzero", -0.0f},
        {"tiny", std::numeric_limits<float>::denorm_min()},
        {"inf", std::numeric_limits<float>::infinity()}};
    // The "nul" entry passes its length of 3, because a string built from the bare literal would
    // end at the zero byte and hold just "a".
    const std::vector<std::pair<std::string, std::string>> strings = {
        {"empty", ""},
        {"utf8", "h\xC3\xA9llo \xE2\x9C\x93"},
        {"digits", "12"},  // must stay text, not turn into a number
        {"nul", std::string("a\0b", 3)},
        {"json", R"({"sfxVolume":1,"musicVolume":0.75})"},
        // Keys and values that would break SQL pasted together from strings.
        {"'; DROP TABLE prefs; --", "x' OR '1'='1"},
        {"", "the empty key is a key too"}};
    {
        // The inner scope destroys the writing store, so the reads below come from a newly opened
        // one.
        Preferences p(path_);
        ASSERT_TRUE(p.IsPersistent());
        for (auto& [k, v] : ints) ASSERT_TRUE(p.SetInt(k, v)) << k;
        for (auto& [k, v] : floats) ASSERT_TRUE(p.SetFloat(k, v)) << k;
        for (auto& [k, v] : strings) ASSERT_TRUE(p.SetString(k, v)) << k;
        // NaN is unequal even to itself, so it would fail the EXPECT_EQ loop below and is checked
        // with isnan instead.
        ASSERT_TRUE(p.SetFloat("nan", std::numeric_limits<float>::quiet_NaN()));
    }
    Preferences p(path_);
    // The default 7 is not among the stored numbers, so a lost key shows up as a mismatch.
    for (auto& [k, v] : ints) EXPECT_EQ(p.GetInt(k, 7), v) << k;
    for (auto& [k, v] : floats) {
        float got = p.GetFloat(k, 7.0f);
        EXPECT_EQ(got, v) << k;
        // -0.0f == 0.0f holds, so the comparison above would miss a lost sign.
        EXPECT_EQ(std::signbit(got), std::signbit(v)) << k;
    }
    for (auto& [k, v] : strings) EXPECT_EQ(p.GetString(k, "default"), v) << k;
    EXPECT_TRUE(std::isnan(p.GetFloat("nan", 7.0f)));
}

// Values are not converted between types: the int 5 does not read as 5.0f, and the text "3" does
// not read as the number 3. The caller's default comes back, just as for a key that was never set.
TEST_F(PreferencesTest, GetOfAnotherTypeAnswersTheDefault) {
    Preferences p(path_);
    p.SetInt("i", 5);
    p.SetFloat("f", 2.5f);
    p.SetString("s", "3");
    EXPECT_EQ(p.GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(p.GetString("i", "d"), "d");
    EXPECT_EQ(p.GetInt("f", -1), -1);
    EXPECT_EQ(p.GetString("f", "d"), "d");
    EXPECT_EQ(p.GetInt("s", -1), -1);
    EXPECT_EQ(p.GetFloat("s", -1.0f), -1.0f);
    EXPECT_EQ(p.GetInt("missing", -1), -1);
    EXPECT_EQ(p.GetString("missing", "d"), "d");

    // A set with another type replaces the value and its type.
    p.SetString("i", "now text");
    EXPECT_EQ(p.GetInt("i", -1), -1);
    EXPECT_EQ(p.GetString("i"), "now text");
}

// Each scope checks the deletion made in the scope before it: "a" goes in the first and is looked
// up in the second, "b" and "c" go in the second and are looked up in the third.
TEST_F(PreferencesTest, DeleteKeyAndDeleteAllAreDurable) {
    {
        Preferences p(path_);
        p.SetInt("a", 1);
        p.SetInt("b", 2);
        p.SetInt("c", 3);
        EXPECT_TRUE(p.HasKey("a"));
        EXPECT_FALSE(p.HasKey("z"));
        EXPECT_TRUE(p.DeleteKey("a"));
        EXPECT_TRUE(p.DeleteKey("z"));  // deleting nothing is not a failure
        EXPECT_FALSE(p.HasKey("a"));
    }
    {
        Preferences p(path_);
        EXPECT_FALSE(p.HasKey("a"));
        // "b" still holds 2, so deleting "a" and the unknown "z" touched nothing else.
        EXPECT_EQ(p.GetInt("b"), 2);
        EXPECT_TRUE(p.DeleteAll());
    }
    Preferences p(path_);
    EXPECT_FALSE(p.HasKey("b"));
    EXPECT_FALSE(p.HasKey("c"));
}

// A valid database whose pages past the header are destroyed.
std::string DamagedDatabase(const std::string& scratch) {
    {
        Preferences p(scratch);
        // The 200 values alone take 20,000 bytes, well past offset 4096, where the overwriting
        // below starts. It changes one byte in seven: 4096, 4103, 4110 and so on.
        for (int i = 0; i < 200; ++i) p.SetString("key" + std::to_string(i), std::string(100, 'v'));
    }
    std::string bytes;
    {
        std::ifstream in(scratch, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        bytes = ss.str();
    }
    // Keep the 100-byte header, scribble over every page after the first.
    for (size_t i = 4096; i < bytes.size(); i += 7) bytes[i] = static_cast<char>(0xA5);
    return bytes;
}

// A sound database with a "prefs" table of another shape.
std::string ForeignTable(const std::string& scratch) {
    sqlite3* db = nullptr;
    // ASSERT_EQ would not compile here: on failure it does a plain return, and this function
    // returns a string.
    EXPECT_EQ(sqlite3_open(scratch.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "CREATE TABLE prefs(name TEXT, data BLOB)", nullptr, nullptr, nullptr),
              SQLITE_OK);
    // The connection is closed before the file is read, so the bytes returned are those of a
    // database nobody has open.
    sqlite3_close(db);
    std::ifstream in(scratch, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST_F(PreferencesTest, DamagedFileIsMovedAsideAndTheStoreStartsEmpty) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The four cases fail at different depths: no SQLite signature, a signature of 16 bytes
    // followed by 84 bytes of 0xFF, an intact first page with ruined ones after it, and a readable
    // database whose table has other columns.
    const std::vector<Case> cases = {
        {"text", "this is not a database at all\n"},
        {"header only", std::string("SQLite format 3\0", 16) + std::string(84, '\xff')},
        {"damaged pages", DamagedDatabase(dir_ + "/scratch1.db")},
        {"foreign table", ForeignTable(dir_ + "/scratch2.db")},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // With an error code, remove does not throw for names that don't exist. Clearing them
        // keeps one case's leftovers, including SQLite's -wal and -shm companions, out of the
        // next.
        std::error_code ec;
        for (const char* suffix : {"", "-wal", "-shm", ".corrupt", ".corrupt-wal", ".corrupt.1"})
            fs::remove(path_ + suffix, ec);
        WriteFile(path_, c.bytes);
        // The plain .corrupt name is taken in advance, so the store has to pick the next one,
        // .corrupt.1, without overwriting the older copy.
        WriteFile(path_ + ".corrupt", "an older damaged copy");
        {
            // Declared before the store so that it is already listening when the constructor logs.
            LogCapture log;
            Preferences p(path_);
            EXPECT_TRUE(p.IsPersistent());
            EXPECT_GE(log.Count(LogLevel::Error), 1u);
            EXPECT_TRUE(log.Contains(".corrupt"));
            // The "damaged pages" database was built with a key1, so finding none shows that the
            // new store took over no old rows.
            EXPECT_FALSE(p.HasKey("key1"));
            EXPECT_TRUE(p.SetInt("fresh", 1));
        }
        // Compared as a bool, so a mismatch prints the message and not thousands of binary bytes.
        EXPECT_TRUE(ReadFile(path_ + ".corrupt.1") == c.bytes) << "the damaged file is kept as it was";
        EXPECT_EQ(ReadFile(path_ + ".corrupt"), "an older damaged copy") << "an earlier copy is kept too";
        // The second open must be quiet: recovery left a sound file behind, and "fresh" was saved
        // in it.
        LogCapture log;
        Preferences p(path_);
        EXPECT_EQ(p.GetInt("fresh"), 1);
        EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    }
}

TEST_F(PreferencesTest, UnopenableFileIsLeftAloneAndTheStoreRunsInMemory) {
    // A folder where the database should be: nothing to move aside, nothing to save to.
    fs::create_directories(path_ + "/keep");
    LogCapture log;
    Preferences p(path_);
    EXPECT_FALSE(p.IsPersistent());
    EXPECT_GE(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(fs::is_directory(path_ + "/keep"));
    EXPECT_FALSE(fs::exists(path_ + ".corrupt"));
    // Without a file behind it the store still accepts sets and answers gets for as long as it
    // lives.
    EXPECT_TRUE(p.SetInt("k", 4));
    EXPECT_EQ(p.GetInt("k"), 4);
}

// Neither a nor a/b exists beforehand, so two levels have to be created before the database can
// be.
TEST_F(PreferencesTest, OpenCreatesMissingFolders) {
    const std::string nested = dir_ + "/a/b/" + Preferences::kFileName;
    {
        Preferences p(nested);
        EXPECT_TRUE(p.IsPersistent());
        p.SetString("k", "v");
    }
    Preferences p(nested);
    EXPECT_EQ(p.GetString("k"), "v");
}

// What a key of the crash test holds: ints, floats and strings in turn.
void SetNth(Preferences& p, int i) {
    // Key 0 holds the int 0, key 1 the float 1.25, key 2 the text "value 2", key 3 the int 21. The
    // quarter is exact in a float for every index the test uses, so the reader may compare with
    // ==.
    const std::string key = "key" + std::to_string(i);
    switch (i % 3) {
        case 0:
            p.SetInt(key, i * 7);
            break;
        case 1:
            p.SetFloat(key, static_cast<float>(i) + 0.25f);
            break;
        default:
            p.SetString(key, "value " + std::to_string(i));
            break;
    }
}

// Mirrors SetNth, so the two must change together. The numeric default -1 can't equal an expected
// value, since those are zero or more.
void ExpectNth(const Preferences& p, int i) {
    const std::string key = "key" + std::to_string(i);
    switch (i % 3) {
        case 0:
            EXPECT_EQ(p.GetInt(key, -1), i * 7) << key;
            break;
        case 1:
            EXPECT_EQ(p.GetFloat(key, -1.0f), static_cast<float>(i) + 0.25f) << key;
            break;
        default:
            EXPECT_EQ(p.GetString(key), "value " + std::to_string(i)) << key;
            break;
    }
}

// The child reports an index after its set has returned; the parent kills it midway and expects
// every reported key in the file. Keys set but not yet reported may or may not be there and are
// not checked.
TEST_F(PreferencesTest, EverySetReportedBeforeAHardKillSurvives) {
    // The child must not finish before the kill. Once the parent stops reading, a default Linux
    // pipe of 65,536 bytes takes about 16,384 more reports and then blocks the writer, far short
    // of 100,000.
    constexpr int kMaxKeys = 100000;
    constexpr int kKillAfter = 300;
    int fds[2];
    // Made before the fork so that both processes inherit the two ends.
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        engine::Log::SetStderr(false);
        // Opened after the fork, since an SQLite connection must not be carried across one.
        Preferences p(path_);
        for (int i = 0; i < kMaxKeys; ++i) {
            SetNth(p, i);
            // Reported only once the set has returned.
            if (write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(2);
        }
        // _exit ends the child on the spot; returning would let it carry on as a second copy of
        // the test runner.
        _exit(0);
    }
    // As long as the parent held a write end, read would never see end of file, and the draining
    // loop below would hang.
    close(fds[1]);
    int reported = -1;
    int n = 0;
    // Returns false at end of file or on a short read. Starting from -1, reports must arrive as 0,
    // 1, 2 with no gap.
    auto readOne = [&] {
        int v = 0;
        ssize_t r = read(fds[0], &v, sizeof v);
        if (r != static_cast<ssize_t>(sizeof v)) return false;
        EXPECT_EQ(v, reported + 1);
        reported = v;
        return true;
    };
    while (n < kKillAfter && readOne()) ++n;
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    // Once the child is reaped its write end is closed, so draining the pipe is sure to reach an
    // end.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child finished every set before the kill";
    // Reports already in the pipe were sent before the kill, too.
    while (readOne()) {
    }
    close(fds[0]);
    // 300 reports are numbered 0 to 299, hence the minus one.
    ASSERT_GE(reported, kKillAfter - 1);

    LogCapture log;
    Preferences p(path_);
    EXPECT_TRUE(p.IsPersistent());
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << "a killed writer must not look like a damaged file";
    EXPECT_FALSE(fs::exists(path_ + ".corrupt"));
    for (int i = 0; i <= reported; ++i) ExpectNth(p, i);
}

TEST_F(PreferencesTest, SharedStoreOpensTheGivenPath) {
    Preferences::OpenShared(path_);
    Preferences::Shared().SetInt("shared", 9);
    // Closes the shared store first, so the value below has to come from the file at path_.
    Preferences::CloseShared();
    Preferences p(path_);
    EXPECT_EQ(p.GetInt("shared"), 9);
}

}  // namespace
