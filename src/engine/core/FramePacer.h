#pragma once
// Holds the windowed game to its target frame rate when nothing else does: vsync off, or a
// display faster than the target. Springs, camera shake and other per-frame damping are
// tuned for the target rate, so running faster changes how the game feels.
//
// Frames start on a grid of 1/rate seconds. After each frame EndFrame sleeps until the next
// slot. A frame that ran past its slot (slow work, a stall, a vsync that already paces at or
// below the rate) gets no sleep and the grid restarts at its end: lost time is never made up
// with a burst of quick frames. An oversleep, on the other hand, is made up by the next
// frame's shorter sleep, so the long-run rate stays the target. A remainder below kSlack of
// the interval is not slept: that is vsync jitter or sleep granularity, not spare time.
//
// The clock and the sleep are injected so that tests run without sleeping.
#include <functional>

namespace engine {

class FramePacer {
public:
    using NowFn = std::function<double()>;        // seconds, never decreasing
    using SleepFn = std::function<void(double)>;  // sleeps about that many seconds
    static constexpr double kSlack = 0.02;        // of the interval

    // The steady clock and a real sleep.
    FramePacer();
    // The first frame's slot starts now.
    FramePacer(NowFn now, SleepFn sleep);

    // Call once a frame, after it is presented, with the rate wanted now (0 or less: no
    // limit). Sleeps until the next frame may start; returns the seconds it asked to sleep.
    double EndFrame(int targetFrameRate);

private:
    NowFn now_;
    SleepFn sleep_;
    double slotStart_;  // where the frame that is ending was due to start
};

}  // namespace engine
