// The temporary files of writes killed midway are removed at the next start: only the
// game's own temporary names, only in its own folders, only of writers that are gone.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/AtomicFile.h"
#include "engine/store/Folders.h"

namespace fs = std::filesystem;
using engine::AtomicFile;
using engine::Folders;

namespace {

// The id of a process that has ended (and been waited for).
pid_t GonePid() {
    pid_t child = fork();
    if (child == 0) _exit(0);
    int status = 0;
    waitpid(child, &status, 0);
    return child;
}

class LeftoversTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderr(false);
        std::string tmpl = (fs::temp_directory_path() / "leftovers-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        root_ = tmpl;
        for (const char* d : {"/data", "/cache", "/elsewhere", "/data/sub"})
            fs::create_directories(root_ + d);
        gone_ = std::to_string(GonePid());
        ASSERT_NE(kill(std::stoi(gone_), 0), 0) << "the process should be gone";
    }
    void TearDown() override {
        Folders::SetPersistentData("");
        Folders::SetTemporaryCache("");
        std::error_code ec;
        fs::remove_all(root_, ec);
        engine::Log::SetStderr(true);
    }

    void Make(const std::string& path, size_t bytes = 10) { std::ofstream(path) << std::string(bytes, 'x'); }

    std::set<std::string> Names(const std::string& dir) const {
        std::set<std::string> out;
        for (auto& e : fs::directory_iterator(dir)) out.insert(e.path().filename().string());
        return out;
    }

    std::string root_;
    std::string gone_;
};

TEST_F(LeftoversTest, TheNamePatternIsTheWritersOwn) {
    EXPECT_EQ(AtomicFile::TemporaryWriter(".game.bin.tmp.1234.0"), 1234);
    EXPECT_EQ(AtomicFile::TemporaryWriter(".a.tmp.1.99"), 1);
    EXPECT_EQ(AtomicFile::TemporaryWriter(".x.tmp.y.tmp.7.3"), 7);
    for (const char* no : {"game.bin.tmp.1234.0", ".tmp.1234.0", ".game.bin.tmp.1234", ".game.bin.tmp..0",
                           ".game.bin.tmp.12a4.0", ".game.bin.tmp.1234.0x", ".game.bin.tmp.0.1",
                           ".game.bin.tmp.99999999999.1", ".game.bin", "game.bin", ""}) {
        EXPECT_EQ(AtomicFile::TemporaryWriter(no), std::nullopt) << no;
    }
    // What a write really names its temporary file.
    std::string tmp;
    ASSERT_TRUE(AtomicFile::CreateTemporary(root_ + "/data/game.bin", &tmp));
    EXPECT_EQ(AtomicFile::TemporaryWriter(fs::path(tmp).filename().string()), getpid());
}

TEST_F(LeftoversTest, OnlyLeftoversOfGoneWritersInTheGamesFoldersGo) {
    const std::string data = root_ + "/data", cache = root_ + "/cache", elsewhere = root_ + "/elsewhere";
    const std::string mine = std::to_string(getpid());
    // Leftovers of a gone writer, in both folders: a small save and a big archive.
    Make(data + "/.game.bin.tmp." + gone_ + ".0");
    Make(data + "/.data.db.tmp." + gone_ + ".3", 1 << 20);
    Make(cache + "/.alpha.tmp." + gone_ + ".12");
    const std::set<std::string> kept = {
        "game.bin",                      // the file itself
        ".game.bin.tmp." + mine + ".0",  // this process is writing it
        ".game.bin.tmp.1.0",             // process 1 runs
        "game.bin.tmp." + gone_ + ".0",  // not our name: no leading dot
        ".game.bin.tmp." + gone_,        // not our name: no counter
        ".preferences.db-journal",       // SQLite's, not ours
        "sub",                           // subfolders are not looked into
    };
    for (const std::string& n : kept)
        if (n != "sub") Make(data + "/" + n);
    Make(data + "/sub/.game.bin.tmp." + gone_ + ".0");
    // A folder and a link with our name are no files of ours.
    fs::create_directory(data + "/.folder.tmp." + gone_ + ".0");
    Make(elsewhere + "/target");
    fs::create_symlink(elsewhere + "/target", data + "/.link.tmp." + gone_ + ".0");
    // A folder that is not the game's.
    Make(elsewhere + "/.game.bin.tmp." + gone_ + ".0");

    Folders::SetPersistentData(data);
    Folders::SetTemporaryCache(cache);
    engine::LogCapture log;
    EXPECT_EQ(Folders::RemoveInterruptedWrites(), 3u);

    std::set<std::string> expected = kept;
    expected.insert(".folder.tmp." + gone_ + ".0");
    expected.insert(".link.tmp." + gone_ + ".0");
    EXPECT_EQ(Names(data), expected);
    EXPECT_TRUE(Names(cache).empty());
    EXPECT_EQ(Names(data + "/sub").size(), 1u);
    EXPECT_EQ(Names(elsewhere), (std::set<std::string>{"target", ".game.bin.tmp." + gone_ + ".0"}));
    EXPECT_TRUE(log.Contains("removed 2 temporary files of interrupted writes (1048586 bytes) from " + data))
        << "one line a folder";
    EXPECT_TRUE(log.Contains("removed 1 temporary files of interrupted writes (10 bytes) from " + cache));

    // Nothing left to do: no line.
    log.Clear();
    EXPECT_EQ(Folders::RemoveInterruptedWrites(), 0u);
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(LeftoversTest, AWriteKilledMidwayLeavesALeftoverThatTheNextStartRemoves) {
    const std::string data = root_ + "/data";
    const std::string path = data + "/data.db";
    ASSERT_TRUE(AtomicFile::Write(path, std::string_view("old archive")));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A big write, told to the parent once its temporary file exists; then stopped
        // for good before the rename.
        close(fds[0]);
        std::string tmp;
        if (!AtomicFile::CreateTemporary(path, &tmp)) _exit(1);
        std::ofstream(tmp) << std::string(1 << 20, 'n');
        char c = 1;
        if (write(fds[1], &c, 1) != 1) _exit(2);
        pause();
        _exit(0);
    }
    close(fds[1]);
    char c = 0;
    ASSERT_EQ(read(fds[0], &c, 1), 1);
    close(fds[0]);

    Folders::SetPersistentData(data);
    Folders::SetTemporaryCache(root_ + "/cache");
    EXPECT_EQ(Folders::RemoveInterruptedWrites(), 0u) << "the writer still runs";
    EXPECT_EQ(Names(data).size(), 3u);  // data.db, the leftover, sub

    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(Folders::RemoveInterruptedWrites(), 1u);
    EXPECT_EQ(Names(data), (std::set<std::string>{"data.db", "sub"}));
    EXPECT_EQ(AtomicFile::ReadText(path), "old archive");
}

}  // namespace
