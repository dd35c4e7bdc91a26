// The log file: lines appended across opens, kept aside once past its size, and a foreign
// object named like it (a pipe, a folder) refused at once instead of blocking the game.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>

#include "engine/core/Log.h"
#include "support/TempDataFolder.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class LogFileTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetStderr(false); }
    void TearDown() override {
        engine::Log::CloseFile();
        engine::Log::SetStderr(true);
    }
    testsupport::TempFolder dir_{"dg-log"};
};

TEST_F(LogFileTest, LinesAreAppendedAndKeptAsideWhenTheFileGrows) {
    engine::Log::OpenFile(dir_.path(), 64);
    engine::Log::Info("first line");
    engine::Log::CloseFile();
    engine::Log::OpenFile(dir_.path(), 64);
    engine::Log::Error("second line");
    engine::Log::CloseFile();
    std::string all = ReadAll(dir_.File("drivegame.log.1")) + ReadAll(dir_.File("drivegame.log"));
    EXPECT_NE(all.find("I first line"), std::string::npos);
    EXPECT_NE(all.find("E second line"), std::string::npos);

    engine::Log::OpenFile(dir_.path(), 64);
    for (int i = 0; i < 40; ++i) engine::Log::Info("a line of some length");
    engine::Log::CloseFile();
    EXPECT_TRUE(fs::exists(dir_.File("drivegame.log.1")));
    EXPECT_LT(fs::file_size(dir_.File("drivegame.log")), 64u + 32u);
}

TEST_F(LogFileTest, AForeignObjectNamedLikeTheLogIsRefusedAtOnce) {
    struct Case {
        const char* what;
        void (*plant)(const std::string&);
    } cases[] = {
        {"a named pipe", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
        {"a folder", [](const std::string& p) { fs::create_directories(p + "/inside"); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ec;
        fs::remove_all(dir_.File("drivegame.log"), ec);
        c.plant(dir_.File("drivegame.log"));
        // Opened on a thread, so a blocking open fails the test instead of hanging it.
        auto opened = std::async(std::launch::async, [&] {
            engine::Log::OpenFile(dir_.path());
            engine::Log::Info("still running");
        });
        ASSERT_EQ(opened.wait_for(std::chrono::seconds(10)), std::future_status::ready);
        engine::Log::CloseFile();
    }
}

}  // namespace
