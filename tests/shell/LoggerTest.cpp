/*
 * Checks how log lines are put together and that they survive being written from several threads.
 * Each test captures the engine's log while the game's logger writes through it, then compares the
 * captured lines by level and text. The user id comes from a replaceable source that the whole
 * process shares, so the fixture removes it after each test.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "shell/orvane/Logger.h"

using engine::LogCapture;
using engine::LogLevel;
using Orvane::Logger;

namespace {

class LoggerTest : public ::testing::Test {
protected:
    // Lines are read through LogCapture, so the copy on stderr is turned off for the test and back
    // on afterwards.
    void SetUp() override { engine::Log::SetStderr(false); }
    void TearDown() override {
        Logger::SetUserIdSource(nullptr);
        engine::Log::SetStderr(true);
    }
};

TEST_F(LoggerTest, LineIsTagThenUserIdThenMessage) {
    struct Case {
        const char* tag;
        const char* id;  // null: no source installed
        const char* message;
        const char* line;
    };
    const Case cases[] = {
        {"[DeviceInfo]", "42", "Start Getting Country", "[DeviceInfo][42]Start Getting Country"},
        {"[DeviceInfo]", nullptr, "Start Getting Country", "[DeviceInfo]Start Getting Country"},
        {"[DeviceInfo]", "", "Start Getting Country", "[DeviceInfo]Start Getting Country"},
        {"", "42", "", "[42]"},
        {"", nullptr, "", ""},
    };
    for (auto& c : cases) {
        if (c.id) {
            // The lambda owns a copy of the id, because the logger calls it later, when the lines
            // are written.
            Logger::SetUserIdSource([id = std::string(c.id)] { return id; });
        } else {
            Logger::SetUserIdSource(nullptr);
        }
        LogCapture log;
        Logger::Error(c.message, c.tag);
        Logger::Important(c.message, c.tag);
        // The two calls must give the same text and differ in level alone: Error stays Error, and
        // Important arrives as Normal.
        auto lines = log.Lines();
        ASSERT_EQ(lines.size(), 2u) << c.line;
        EXPECT_EQ(lines[0].level, LogLevel::Error);
        EXPECT_EQ(lines[0].text, c.line);
        EXPECT_EQ(lines[1].level, LogLevel::Normal);
        EXPECT_EQ(lines[1].text, c.line);
    }
}

TEST_F(LoggerTest, DefaultTagAndSilentLevels) {
    LogCapture log;
    Logger::Error("boom");
    Logger::Info("not written");
    Logger::Warning("not written either");
    auto lines = log.Lines();
    // Three calls leave one line, since Info and Warning write nothing.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "[Orvane]boom");
}

TEST_F(LoggerTest, LinesFromSeveralThreadsArriveWholeAndOnce) {
    constexpr int kThreads = 8;
    constexpr int kLines = 400;
    LogCapture log;
    std::atomic<bool> stop{false};
    // The id appears while the threads log, as it does when the id request answers.
    std::thread idSetter([&] {
        int n = 0;
        while (!stop) {
            // The remainder is taken first, so odd counts give 42 and even counts 43.
            std::string id = std::to_string(++n % 2 ? 42 : 43);
            // The source is replaced again and again while the writers are using it, which is the
            // contention under test.
            Logger::SetUserIdSource([id] { return id; });
        }
    });
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t) {
        writers.emplace_back([t] {
            for (int i = 0; i < kLines; ++i) {
                const std::string msg = "t" + std::to_string(t) + "-" + std::to_string(i);
                if (i % 2) {
                    Logger::Error(msg, "[Ads]");
                } else {
                    Logger::Important(msg, "[Ads]");
                }
            }
        });
    }
    // The writers finish before the id thread is told to stop, so the source keeps changing for as
    // long as lines are written.
    for (auto& w : writers) w.join();
    stop = true;
    idSetter.join();

    auto lines = log.Lines();
    ASSERT_EQ(lines.size(), static_cast<size_t>(kThreads * kLines));
    std::set<std::string> messages;
    for (auto& l : lines) {
        const std::string& s = l.text;
        ASSERT_EQ(s.rfind("[Ads]", 0), 0u) << s;
        // "[Ads]" is five characters long and an id such as "[42]" four. Both "[Ads]t3-17" and
        // "[Ads][42]t3-17" come down to "t3-17".
        std::string rest = s.substr(5);
        if (rest.rfind("[42]", 0) == 0 || rest.rfind("[43]", 0) == 0) rest = rest.substr(4);
        ASSERT_EQ(rest[0], 't') << s;
        messages.insert(rest);
    }
    // Every message is unique, so a set as large as the 8 * 400 = 3200 lines means that none was
    // lost, doubled or mixed with another.
    EXPECT_EQ(messages.size(), static_cast<size_t>(kThreads * kLines));
}

}  // namespace
