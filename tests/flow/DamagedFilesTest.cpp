// Damaged and foreign files through the game's real start: the store opened as the
// game opens it, then GameApplication::Init and LoadGameData, with the game's own data
// folder. Each of its files ("game.bin", the catalogue archive "data.db", the preferences
// database, a garage save in it) is in turn truncated, garbage, empty, a named pipe, a
// folder, or of an older version. Every start ends (never waits on a pipe), leaves a log
// line for what was wrong, and keeps every good record: the other files' records whole,
// and of the damaged file what still reads.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "flow/AppRig.h"
#include "flow/Campaign.h"
#include "flow/ProgressFile.h"
#include "shell/orvane/OfflineData.h"

namespace fs = std::filesystem;

namespace {

using apptest::AppRig;
using cataloguetest::BaseEntries;
using cataloguetest::ReadBytes;
using cataloguetest::With;
using cataloguetest::WriteBytes;
using cataloguetest::Zip;

constexpr int kRows = 2000;  // preferences rows beside the game's own, so the store spans pages
constexpr auto kStartBound = std::chrono::seconds(20);

using Bytes = std::vector<uint8_t>;

std::string RowKey(int i) {
    char b[16];
    std::snprintf(b, sizeof b, "row_%04d", i);
    return b;
}

CarSave CustomSave(int color) {
    CarSave s;
    s.color = color;
    s.finishType = 2;
    s.unlockedWheels = {1, 2};
    s.wheel = 2;
    s.unlockedHats = {1};
    s.hat = 1;
    return s;
}

// What a file is made into.
enum class Damage { TRUNCATED, GARBAGE, EMPTY, PIPE, FOLDER };

const char* Name(Damage d) {
    switch (d) {
        case Damage::TRUNCATED:
            return "truncated";
        case Damage::GARBAGE:
            return "garbage";
        case Damage::EMPTY:
            return "empty";
        case Damage::PIPE:
            return "a named pipe";
        default:
            return "a folder";
    }
}

void Plant(const std::string& path, Damage d, Bytes good, size_t cut) {
    std::error_code ec;
    fs::remove_all(path, ec);
    switch (d) {
        case Damage::TRUNCATED:
            good.resize(std::min(good.size(), cut));
            WriteBytes(path, good);
            break;
        case Damage::GARBAGE: {
            Bytes g(12288);
            for (size_t i = 0; i < g.size(); ++i) g[i] = static_cast<uint8_t>((i * 167 + 13) ^ (i >> 7));
            WriteBytes(path, g);
            break;
        }
        case Damage::EMPTY:
            WriteBytes(path, {});
            break;
        case Damage::PIPE:
            ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
            break;
        case Damage::FOLDER:
            fs::create_directories(path + "/inside");
            break;
    }
}

// Ends a start that waits on a pipe: a writer that comes and goes lets a blocked open
// return. A start that still does not end fails the whole run rather than hang it.
class Watchdog {
public:
    Watchdog(std::string folder, std::string what) : folder_(std::move(folder)), what_(std::move(what)) {
        thread_ = std::thread([this] { Watch(); });
    }
    ~Watchdog() {
        {
            std::lock_guard<std::mutex> lock(mu_);
            done_ = true;
        }
        cv_.notify_all();
        thread_.join();
    }
    bool Fired() const { return fired_; }

private:
    void Watch() {
        std::unique_lock<std::mutex> lock(mu_);
        if (cv_.wait_for(lock, kStartBound, [this] { return done_; })) return;
        fired_ = true;
        std::error_code ec;
        for (auto& e : fs::recursive_directory_iterator(folder_, ec)) {
            if (!e.is_fifo(ec)) continue;
            int fd = ::open(e.path().c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
        }
        if (cv_.wait_for(lock, std::chrono::seconds(10), [this] { return done_; })) return;
        std::fprintf(stderr, "the start hung with %s\n", what_.c_str());
        std::_Exit(1);
    }

    std::string folder_, what_;
    std::mutex mu_;
    std::condition_variable cv_;
    bool done_ = false;
    std::atomic<bool> fired_{false};
    std::thread thread_;
};

class DamagedFilesTest : public AppRig {
protected:
    void SetUp() override {
        AppRig::SetUp();
        prefs = DataFile(engine::Preferences::kFileName);
        shipped = Zip(BaseEntries());  // songs Alpha and Beta
        WriteBytes(streaming + "/data.db", shipped);
        FirstSession();
    }
    void TearDown() override {
        engine::Folders::SetTemporaryCache("");
        AppRig::TearDown();
    }

    // The game's start, as the game's main and its first routine run it.
    void Start(const std::string& what) {
        engine::Preferences::OpenShared(prefs);
        Watchdog dog(data, what);
        const auto begin = std::chrono::steady_clock::now();
        app->Init();
        Run(app->LoadGameData());
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        EXPECT_FALSE(dog.Fired()) << "the start waited on " << what;
    }

    // The game closed: every file is complete on the disk (the store's log checkpointed).
    void Quit() {
        world.reset();
        engine::Preferences::CloseShared();
        world = std::make_unique<engine::World>(std::make_unique<engine::ManualClock>(0.01));
        app = GameApplication::Create();
    }

    // A player's data: two completed levels, two garage saves, a name, and many more
    // settings; the shipped archive copied to the device.
    void FirstSession() {
        Start("the first start");
        app->GenerateLevelList({"Alpha", "Beta"});
        app->SaveLevel("Alpha");
        app->SaveLevel("Beta");
        app->SaveCar("Buggy", CustomSave(0x123456));
        app->SaveCar("Coupe", CustomSave(0x654321));
        Orvane::OfflineData::SetString("player_name", "Kim");
        Quit();
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(prefs.c_str(), &db), SQLITE_OK);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (int i = 0; i < kRows; ++i) {
            const std::string sql =
                "INSERT INTO prefs VALUES ('" + RowKey(i) + "', 1, " + std::to_string(i) + ")";
            ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        goodProgress = ReadBytes(DataFile("game.bin"));
        goodArchive = ReadBytes(DataFile("data.db"));
        goodPrefs = ReadBytes(prefs);
        ASSERT_EQ(goodArchive, shipped);
    }

    // Back to the first session's files, the store closed.
    void Restore() {
        Quit();
        std::error_code ec;
        for (auto& e : fs::directory_iterator(data, ec)) fs::remove_all(e.path(), ec);
        WriteBytes(DataFile("game.bin"), goodProgress);
        WriteBytes(DataFile("data.db"), goodArchive);
        WriteBytes(prefs, goodPrefs);
        ASSERT_TRUE(Quiet([&] { engine::Preferences p(prefs); }));
    }

    static bool Quiet(const std::function<void()>& f) {
        engine::LogCapture log;
        f();
        return log.Count(engine::LogLevel::Error) == 0;
    }

    bool HasLevels(std::initializer_list<const char*> names) const {
        for (const char* n : names)
            if (!app->GetSavedLevelHashes().count(*Campaign::GetHash(n))) return false;
        return true;
    }
    bool HasCar(const char* name, int color) const {
        const CarSave* s = app->GetCarSave(name);
        return s && s->color == color;
    }
    bool HasSong(const char* name) const { return app->GetSongData(name) != nullptr; }
    int RowsKept() const {
        int n = 0;
        for (int i = 0; i < kRows; ++i) n += Orvane::OfflineData::GetInt(RowKey(i), -1) == i;
        return n;
    }
    void ExpectAll(const char* except) {
        const std::string skip = except;
        if (skip != "game.bin") {
            EXPECT_TRUE(HasLevels({"Alpha", "Beta"})) << "the progress";
        }
        if (skip != "preferences") {
            EXPECT_TRUE(HasCar("Coupe", 0x654321)) << "the garage";
            EXPECT_EQ(Orvane::OfflineData::GetString("player_name"), "Kim");
            EXPECT_EQ(RowsKept(), kRows);
            EXPECT_TRUE(engine::Preferences::Shared().IsPersistent());
        }
        if (skip != "car") {
            EXPECT_TRUE(skip == "preferences" || HasCar("Buggy", 0x123456)) << "the garage";
        }
        EXPECT_TRUE(app->HasGameData()) << "a catalogue";
        EXPECT_TRUE(HasSong("Alpha")) << "the catalogue";
    }

    std::string prefs;
    Bytes shipped, goodProgress, goodArchive, goodPrefs;
    double seconds = 0;
};

const Damage kAll[] = {Damage::TRUNCATED, Damage::GARBAGE, Damage::EMPTY, Damage::PIPE, Damage::FOLDER};

TEST_F(DamagedFilesTest, TheProgressFile) {
    for (Damage d : kAll) {
        SCOPED_TRACE(std::string("game.bin ") + Name(d));
        Restore();
        // Truncated inside the second record: the first is whole.
        Plant(DataFile("game.bin"), d, goodProgress, goodProgress.size() - 3);
        engine::LogCapture log;
        Start(std::string("game.bin ") + Name(d));
        // Garbage nearly always starts with a "version" above 4, which reads as a later
        // version of the game's: named too, and kept aside like every damaged file, before
        // the next save writes over it.
        EXPECT_TRUE(log.Contains("game.bin")) << "a line names the file";
        if (d != Damage::GARBAGE) {
            EXPECT_GE(log.Count(engine::LogLevel::Error), 1u);
        }
        if (d == Damage::TRUNCATED || d == Damage::GARBAGE) {
            EXPECT_TRUE(log.Contains("is kept as"));
            bool kept = false;
            for (const auto& e : std::filesystem::directory_iterator(data))
                kept = kept || e.path().filename().string().rfind("game.bin.", 0) == 0;
            EXPECT_TRUE(kept) << "a copy beside game.bin";
        }
        if (d == Damage::PIPE || d == Damage::FOLDER) {
            EXPECT_TRUE(log.Contains(std::string("(") + Name(d) + ")"));
        }
        if (d == Damage::TRUNCATED) {
            EXPECT_EQ(app->GetSavedLevelHashes().size(), 1u) << "the whole record";
        }
        ExpectAll("game.bin");
        EXPECT_LT(seconds, 10.0);
    }
    // An older version: every record read, and written again in the current one.
    Restore();
    Bytes v1 = goodProgress;
    v1[0] = 1;
    WriteBytes(DataFile("game.bin"), v1);
    engine::LogCapture log;
    Start("game.bin of version 1");
    ExpectAll("");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    EXPECT_EQ(ReadBytes(DataFile("game.bin")), goodProgress);
}

TEST_F(DamagedFilesTest, TheCatalogueArchive) {
    for (Damage d : kAll) {
        SCOPED_TRACE(std::string("data.db ") + Name(d));
        Restore();
        Plant(DataFile("data.db"), d, goodArchive, goodArchive.size() / 2);
        engine::LogCapture log;
        Start(std::string("data.db ") + Name(d));
        EXPECT_TRUE(log.Contains("the device copy")) << "a line names the copy that was not used";
        if (d == Damage::PIPE || d == Damage::FOLDER) {
            EXPECT_TRUE(log.Contains(std::string("(") + Name(d) + ")"));
        }
        ExpectAll("");  // the shipped archive in its place
        EXPECT_LT(seconds, 10.0);
    }
    // The copy of an older game's shipped archive: the new shipped one replaces it.
    Restore();
    WriteBytes(DataFile("data.db"),
               Zip(With(BaseEntries(), "song_list", "{Gamma}\nid=9\ndifficulty=hard\n")));
    Orvane::OfflineData::SetString(GameApplication::DATABASE_URL_KEY, "local_5");
    engine::Preferences::CloseShared();
    engine::LogCapture log;
    Start("data.db of an older version");
    ExpectAll("");
    EXPECT_FALSE(HasSong("Gamma"));
    EXPECT_TRUE(ReadBytes(DataFile("data.db")) == shipped);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

// The store's damage of any kind: a line, and of the database what still reads.
TEST_F(DamagedFilesTest, ThePreferencesDatabase) {
    for (Damage d : kAll) {
        SCOPED_TRACE(std::string("preferences.db ") + Name(d));
        Restore();
        Quit();
        Plant(prefs, d, goodPrefs, goodPrefs.size() / 2);
        engine::LogCapture log;
        Start(std::string("preferences.db ") + Name(d));
        EXPECT_TRUE(log.Contains("[Preferences]")) << "a line";
        if (d == Damage::PIPE || d == Damage::FOLDER) {
            EXPECT_TRUE(log.Contains(std::string("(") + Name(d) + ")"));
            EXPECT_FALSE(engine::Preferences::Shared().IsPersistent()) << "nothing to write over";
        } else if (d != Damage::EMPTY) {
            EXPECT_TRUE(log.Contains("kept ")) << "the rows kept and lost";
            EXPECT_TRUE(fs::exists(prefs + ".corrupt")) << "the damaged file kept aside";
        }
        if (d == Damage::TRUNCATED) {
            EXPECT_GT(RowsKept(), kRows / 4) << "the rows of the first half";
        }
        std::cout << "[ start    ] preferences.db " << Name(d) << ": " << RowsKept() << " of " << kRows
                  << " rows kept, start took " << seconds << " s\n";
        ExpectAll("preferences");
        EXPECT_LT(seconds, 10.0);
    }
}

TEST_F(DamagedFilesTest, OneDamagedPageOfThePreferences) {
    Restore();
    Quit();
    // A leaf page in the middle of the table, overwritten on the disk.
    int page = 0, cells = 0;
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(prefs.c_str(), &db), SQLITE_OK);
        sqlite3_stmt* s = nullptr;
        ASSERT_EQ(
            sqlite3_prepare_v2(db,
                               "SELECT pageno, ncell FROM dbstat WHERE name = 'prefs' AND pagetype = 'leaf' "
                               "ORDER BY path",
                               -1, &s, nullptr),
            SQLITE_OK);
        std::vector<std::pair<int, int>> leaves;
        while (sqlite3_step(s) == SQLITE_ROW)
            leaves.emplace_back(sqlite3_column_int(s, 0), sqlite3_column_int(s, 1));
        sqlite3_finalize(s);
        sqlite3_close(db);
        ASSERT_GE(leaves.size(), 5u);
        std::tie(page, cells) = leaves[leaves.size() / 2];
    }
    Bytes bytes = ReadBytes(prefs);
    for (size_t i = 0; i < 4096; ++i)
        bytes[static_cast<size_t>(page - 1) * 4096 + i] = static_cast<uint8_t>(i * 7);
    WriteBytes(prefs, bytes);

    engine::LogCapture log;
    Start("a damaged page");
    EXPECT_EQ(RowsKept(), kRows - cells);
    EXPECT_TRUE(log.Contains("lost " + std::to_string(cells) + ";"));
    ExpectAll("preferences");
    // The game's own rows sit before the "row_" keys: all kept.
    EXPECT_TRUE(HasCar("Buggy", 0x123456));
    EXPECT_TRUE(HasCar("Coupe", 0x654321));
    EXPECT_EQ(Orvane::OfflineData::GetString("player_name"), "Kim");
    EXPECT_TRUE(engine::Preferences::Shared().IsPersistent());
    EXPECT_TRUE(ReadBytes(prefs + ".corrupt") == bytes) << "the damaged file kept aside as it was";
    std::cout << "[ start    ] " << RowsKept() << " of " << kRows
              << " rows kept past a damaged page, start took " << seconds << " s\n";
}

TEST_F(DamagedFilesTest, AnOlderPreferencesDatabase) {
    Restore();
    Quit();
    // The store as the game wrote it before its rows were counted.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(prefs.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(db, "DROP TRIGGER prefs_added; DROP TRIGGER prefs_removed; DROP TABLE prefs_count;",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);
    engine::LogCapture log;
    Start("an older store");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    EXPECT_TRUE(log.Contains("older version"));
    ExpectAll("");
}

TEST_F(DamagedFilesTest, AGarageSave) {
    struct Case {
        const char* what;
        std::string value;
    };
    const std::string good = CustomSave(0x123456).ToJson();
    const Case cases[] = {
        {"garbage", "\x01\xff not json"},
        {"truncated", good.substr(0, good.size() / 2)},
        {"another shape", R"({"color":"red"})"},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("car save ") + c.what);
        Restore();
        Orvane::OfflineData::SetString("car_save_Buggy", c.value);
        engine::Preferences::CloseShared();
        engine::LogCapture log;
        Start(std::string("car save ") + c.what);
        EXPECT_TRUE(log.Contains("garage save of Buggy"));
        // What could not be read is kept for a look, under a name of its own.
        EXPECT_TRUE(Orvane::OfflineData::ContainsKey("car_save_Buggy.damaged"));
        EXPECT_EQ(Orvane::OfflineData::GetString("car_save_Buggy.damaged"), c.value);
        ASSERT_NE(app->GetCarSave("Buggy"), nullptr);
        EXPECT_NE(app->GetCarSave("Buggy")->color, 0x123456) << "the catalogue's default";
        ExpectAll("car");
    }
    // An older save without the hats: read, the hats at their defaults.
    Restore();
    Orvane::OfflineData::SetString("car_save_Buggy",
                                   R"({"color":1193046,"finishType":2,"unlockedWheels":[1,2],"wheel":2})");
    engine::Preferences::CloseShared();
    engine::LogCapture log;
    Start("an older car save");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    ASSERT_NE(app->GetCarSave("Buggy"), nullptr);
    EXPECT_EQ(app->GetCarSave("Buggy")->color, 0x123456);
    EXPECT_EQ(app->GetCarSave("Buggy")->hat, -1);
    ExpectAll("");
}

}  // namespace
