#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "engine/core/FramePacer.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"

namespace {

// Sets the application-wide target rate for one test and puts the old one back.
class TargetFrameRate {
public:
    explicit TargetFrameRate(int fps) { engine::Time::SetTargetFrameRate(fps); }
    ~TargetFrameRate() { engine::Time::SetTargetFrameRate(saved_); }

private:
    int saved_ = engine::Time::targetFrameRate();
};

double SecondsSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

TEST(PlatformPacing, HeadlessFramesFollowTheManualClockAndAreNeverPaced) {
    TargetFrameRate slow(1);
    engine::PlatformConfig pc;
    pc.headless = true;
    engine::Platform platform(pc);
    EXPECT_EQ(platform.framePacer(), nullptr);
    platform.Run(5);
    EXPECT_EQ(engine::Time::frameCount(), 5);
    EXPECT_NEAR(engine::Time::unscaledTimeAsDouble(), 4 * pc.headlessStep, 1e-9);
}

TEST(PlatformPacing, WindowedFramesStartNoMoreOftenThanTheTargetRate) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under xvfb-run)";
    const int fps = 8;
    TargetFrameRate target(fps);
    const auto t0 = std::chrono::steady_clock::now();
    engine::PlatformConfig pc;
    pc.hiddenWindow = true;
    engine::Platform platform(pc);
    if (!platform.window()) GTEST_SKIP() << "no GL window";
    ASSERT_NE(platform.framePacer(), nullptr);
    const int frames = 4;
    platform.Run(frames);
    // Each frame owns a slot of 1/fps seconds, the last one's included; a slower machine
    // only makes the run longer.
    const double interval = 1.0 / fps;
    EXPECT_GE(SecondsSince(t0), frames * interval - engine::FramePacer::kSlack * interval);
    EXPECT_EQ(engine::Time::frameCount(), frames);
}

}  // namespace
