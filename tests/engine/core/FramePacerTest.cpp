#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/FramePacer.h"

using engine::FramePacer;

namespace {

// A clock that only moves when a frame works or the pacer sleeps.
struct FakeTime {
    double now = 100.0;
    double oversleep = 0;  // what every sleep takes beyond what was asked
    std::vector<double> sleeps;
    FramePacer Pacer() {
        return FramePacer([this] { return now; },
                          [this](double s) {
                              sleeps.push_back(s);
                              now += s + oversleep;
                          });
    }
};

struct Frame {
    double work;  // seconds from the frame's start to its present
    int rate;
};

constexpr double k60 = 1.0 / 60;

TEST(FramePacer, SleepsWhatIsLeftOfEachFrameSlotAndNeverOwesFrames) {
    struct Case {
        const char* name;
        std::vector<Frame> frames;
        std::vector<double> sleeps;  // what EndFrame returns, frame by frame
        double oversleep = 0;
    };
    const Case cases[] = {
        {"fast frames are slept to the interval",
         {{0.005, 60}, {0.005, 60}, {0.005, 60}},
         {k60 - 0.005, k60 - 0.005, k60 - 0.005}},
        {"slow frames get no sleep", {{0.020, 60}, {0.030, 60}, {0.017, 60}}, {0, 0, 0}},
        {"a vsync at the target rate is left to pace", {{k60, 60}, {k60, 60}, {k60, 60}}, {0, 0, 0}},
        {"a vsync below the target rate is left to pace",
         {{1 / 59.94, 60}, {1 / 59.94, 60}, {1 / 59.94, 60}},
         {0, 0, 0}},
        {"vsync jitter is not slept",
         {{k60 - 0.0002, 60}, {k60 + 0.0002, 60}, {k60 - 0.0002, 60}, {k60 + 0.0002, 60}},
         {0, 0, 0, 0}},
        {"a two-second stall is followed by paced frames, not a burst",
         {{0.005, 60}, {2.0, 60}, {0.005, 60}, {0.005, 60}},
         {k60 - 0.005, 0, k60 - 0.005, k60 - 0.005}},
        {"a slow stretch ends with the first fast frame",
         {{0.040, 60}, {0.040, 60}, {0.004, 60}},
         {0, 0, k60 - 0.004}},
        {"no limit never sleeps", {{0.001, 0}, {0.001, -1}, {0.0, 0}}, {0, 0, 0}},
        {"a new rate takes effect on the next frame",
         {{0.005, 60}, {0.005, 30}, {0.005, 0}, {0.005, 60}, {0.005, 120}},
         {k60 - 0.005, 1.0 / 30 - 0.005, 0, k60 - 0.005, 1.0 / 120 - 0.005}},
        {"an oversleep is taken off the next sleep",
         {{0.005, 60}, {0.005, 60}, {0.005, 60}},
         {k60 - 0.005, k60 - 0.006, k60 - 0.006},
         0.001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeTime t;
        t.oversleep = c.oversleep;
        FramePacer pacer = t.Pacer();
        ASSERT_EQ(c.frames.size(), c.sleeps.size());
        for (size_t i = 0; i < c.frames.size(); i++) {
            t.now += c.frames[i].work;
            const double slept = pacer.EndFrame(c.frames[i].rate);
            EXPECT_NEAR(slept, c.sleeps[i], 1e-9) << "frame " << i;
        }
        // What it says it slept is what it asked the sleep for.
        std::vector<double> asked;
        for (double s : c.sleeps)
            if (s > 0) asked.push_back(s);
        ASSERT_EQ(t.sleeps.size(), asked.size());
        for (size_t i = 0; i < asked.size(); i++) EXPECT_NEAR(t.sleeps[i], asked[i], 1e-9);
    }
}

// Over a long mixed run (quick frames, slow ones, stalls, oversleeps) frames never start more
// often than the rate allows: no stretch of time holds more frame starts than it has slots.
TEST(FramePacer, FramesNeverStartFasterThanTheRate) {
    FakeTime t;
    t.oversleep = 0.0003;
    FramePacer pacer = t.Pacer();
    std::vector<double> starts{t.now};
    const double works[] = {0.001, 0.004, 0.012, 0.0166, 0.018, 0.002, 0.5, 0.003, 0.009, 0.016};
    for (int i = 0; i < 600; i++) {
        t.now += works[(i * 7) % 10];
        pacer.EndFrame(60);
        starts.push_back(t.now);
    }
    // Any n consecutive intervals span at least n slots, less what one skipped remainder and
    // one oversleep (made up by the next frame) may take.
    for (size_t n : {1u, 2u, 10u, 60u}) {
        double shortest = 1e9;
        for (size_t i = 0; i + n < starts.size(); i++)
            shortest = std::min(shortest, starts[i + n] - starts[i]);
        EXPECT_GE(shortest, n * k60 - FramePacer::kSlack * k60 - t.oversleep - 1e-9) << n << " frames";
    }
}

}  // namespace
