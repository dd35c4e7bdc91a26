/*
 * Checks how a LogBuffer gathers lines from the engine log, holds them within its limits and
 * reports changes through onChanged. Lines logged on the buffer's own thread show up at once,
 * while those from another thread stay out of Items until Pump is called.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/console/LogBuffer.h"
#include "engine/core/Log.h"

namespace {

using engine::LogBuffer;
using engine::LogKind;

// The stderr switch belongs to the log, not to a test, so it is turned back on afterwards for
// whatever runs next.
struct LogBufferTest : ::testing::Test {
    void SetUp() override { engine::Log::SetStderr(false); }
    void TearDown() override { engine::Log::SetStderr(true); }
};

TEST_F(LogBufferTest, TakesTheEngineLogWhileAttachedAndTellsOfEachChange) {
    LogBuffer buffer;
    int changes = 0;
    buffer.onChanged.Add([&] { changes++; });
    engine::Log::Info("before");
    buffer.Attach();
    buffer.Attach();  // a second attach must not double the lines
    engine::Log::Info("normal");
    engine::Log::Warning("careful");
    engine::Log::Error("broken");
    buffer.Detach();
    engine::Log::Info("after");

    ASSERT_EQ(buffer.Items().size(), 3u);
    EXPECT_EQ(buffer.Items()[0].kind, LogKind::Message);
    EXPECT_EQ(buffer.Items()[0].message, "normal");
    EXPECT_EQ(buffer.Items()[1].kind, LogKind::Warning);
    EXPECT_EQ(buffer.Items()[2].kind, LogKind::Error);
    EXPECT_EQ(changes, 3);
    buffer.Clear();
    EXPECT_TRUE(buffer.Items().empty());
    EXPECT_EQ(changes, 4);
}

TEST_F(LogBufferTest, KeepsTheNewestLinesWithinItsBounds) {
    LogBuffer buffer(3);
    // Five lines go into room for three: 0 and 1 are dropped, 2 to 4 stay.
    for (int i = 0; i < 5; ++i) buffer.Add(LogKind::Message, std::to_string(i));
    ASSERT_EQ(buffer.Items().size(), 3u);
    EXPECT_EQ(buffer.Items().front().message, "2");
    EXPECT_EQ(buffer.Items().back().message, "4");

    buffer.Add(LogKind::ShellMessage, std::string(LogBuffer::kMaxLineBytes + 100, 'x'));
    EXPECT_EQ(buffer.Items().back().message.size(), LogBuffer::kMaxLineBytes);
}

TEST_F(LogBufferTest, LinesFromOtherThreadsWaitForTheOwnersPump) {
    LogBuffer buffer(4);
    int changes = 0;
    buffer.onChanged.Add([&] { changes++; });
    buffer.Attach();
    std::thread worker([] {
        for (int i = 0; i < 6; ++i) engine::Log::Warning("worker " + std::to_string(i));
    });
    // Joining first makes sure all six lines were logged, so the empty list below means they are
    // waiting, not late.
    worker.join();
    EXPECT_TRUE(buffer.Items().empty());  // not touched off its own thread
    EXPECT_EQ(changes, 0);
    // The limit holds for pumped lines too: of six, worker 0 and worker 1 are dropped, and the
    // whole batch gives one notification.
    buffer.Pump();
    ASSERT_EQ(buffer.Items().size(), 4u);
    EXPECT_EQ(buffer.Items().front().message, "worker 2");
    EXPECT_EQ(buffer.Items().back().message, "worker 5");
    EXPECT_EQ(changes, 1);
    buffer.Pump();  // nothing new: no notification
    EXPECT_EQ(changes, 1);
}

}  // namespace
