// The tests' frame runner: frames until a condition holds, bounded by wall time and not by
// a count of frames.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "support/FrameRunner.h"

using testsupport::RunFramesUntil;

namespace {

TEST(FrameRunnerTest, RunsFramesUntilTheConditionHoldsAndNoFurther) {
    int frames = 0;
    // The condition is tested between frames, so the run stops right after the seventh; one extra
    // frame would make the count 8.
    EXPECT_TRUE(RunFramesUntil([&] { ++frames; }, [&] { return frames == 7; }));
    EXPECT_EQ(frames, 7);
    EXPECT_TRUE(RunFramesUntil([&] { ++frames; }, [] { return true; }));
    EXPECT_EQ(frames, 7) << "no frame when the condition already holds";
}

TEST(FrameRunnerTest, WaitsForWorkOnAnotherThreadHoweverManyFramesThatTakes) {
    std::atomic<bool> go{false}, done{false};
    std::thread worker([&] {
        while (!go) std::this_thread::yield();
        // The sleep lets a great many empty frames pass, so a limit by frame count would give up
        // too early.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        done = true;
    });
    long frames = 0;
    EXPECT_TRUE(RunFramesUntil(
        [&] {
            // The worker spins until the first frame sets this. `done` therefore can't be true
            // before a frame has run, which is what makes the check on `frames` below certain.
            go = true;
            ++frames;
        },
        [&] { return done.load(); }));
    worker.join();
    EXPECT_GT(frames, 0);
}

TEST(FrameRunnerTest, GivesUpAfterTheWallTimeAndSaysSo) {
    long frames = 0;
    const auto start = std::chrono::steady_clock::now();
    ::testing::AssertionResult r = RunFramesUntil([&] { ++frames; }, [] { return false; }, 0.3);
    // Measured around the whole call with a clock that never goes backwards.
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_FALSE(r);
    EXPECT_GE(waited, 0.3);
    EXPECT_GT(frames, 0);
    EXPECT_NE(std::string(r.message()).find("0.3 s of wall time"), std::string::npos) << r.message();
    // The message must give the exact number of frames that were run, so it is compared with the
    // test's own count.
    EXPECT_NE(std::string(r.message()).find(std::to_string(frames) + " frames"), std::string::npos)
        << r.message();
}

TEST(FrameRunnerTest, AConditionMetByTheLastFrameCounts) {
    // A frame that takes longer than the whole bound still gets its result checked.
    bool done = false;
    // One frame takes 100 ms against a bound of 10 ms. Time is already up when it ends, so the
    // runner has to test the condition once more before it reports failure.
    EXPECT_TRUE(RunFramesUntil(
        [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            done = true;
        },
        [&] { return done; }, 0.01));
}

}  // namespace
