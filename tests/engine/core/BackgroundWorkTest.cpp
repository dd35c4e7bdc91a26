// Work handed to a worker thread comes back on the main thread, in a frame after it is done.
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "CoreTestSupport.h"
#include "engine/core/Resources.h"

using namespace engine;

namespace {
using BackgroundWork = coretest::WorldTest;

// Frames until no background work is left (at most ten seconds).
void Drain(World& world) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Resources::BackgroundCount() > 0 && std::chrono::steady_clock::now() < until) world.Tick();
}

TEST_F(BackgroundWork, RunsOffTheMainThreadAndFinishesOnItInALaterFrame) {
    const std::thread::id main = std::this_thread::get_id();
    std::atomic<bool> release{false};
    std::thread::id workedOn, finishedOn;
    int64_t finishedFrame = -1;
    Resources::RunInBackground([&]() -> std::function<void()> {
        workedOn = std::this_thread::get_id();
        while (!release) std::this_thread::yield();
        return [&] {
            finishedOn = std::this_thread::get_id();
            finishedFrame = Time::frameCount();
        };
    });
    // Frames go on while the work waits.
    for (int i = 0; i < 3; i++) world->Tick();
    EXPECT_EQ(finishedFrame, -1);
    EXPECT_EQ(Resources::BackgroundCount(), 1u);
    const int64_t releasedAt = Time::frameCount();
    release = true;
    Drain(*world);
    EXPECT_EQ(Resources::BackgroundCount(), 0u);
    EXPECT_NE(workedOn, main);
    EXPECT_EQ(finishedOn, main);
    EXPECT_GT(finishedFrame, releasedAt);
}

TEST_F(BackgroundWork, AFailureIsLoggedAndAFinisherMayStartMoreWork) {
    LogCapture log;
    Resources::RunInBackground([]() -> std::function<void()> { throw std::runtime_error("disk on fire"); });
    bool second = false;
    Resources::RunInBackground([&]() -> std::function<void()> {
        return [&] {
            Resources::RunInBackground([&]() -> std::function<void()> { return [&] { second = true; }; });
        };
    });
    Drain(*world);
    EXPECT_TRUE(second);
    EXPECT_TRUE(log.Contains("disk on fire"));
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

}  // namespace
