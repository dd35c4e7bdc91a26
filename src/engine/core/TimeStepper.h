#pragma once
// Turns the clock's readings into the frame's Time values and its fixed steps.
//
// A frame's unscaled delta is the clock time since the frame before (0 for the first); its
// scaled delta is that, capped at Time::maximumDeltaTime, times the time scale. Fixed steps
// of Time::fixedDeltaTime are paid from an accumulator of scaled time, at most
// kMaxFixedSteps a frame; what a frame cannot catch up is dropped, so a hitch does not come
// back as a run of physics steps.
#include <functional>

namespace engine {

class TimeStepper {
public:
    static constexpr int kMaxFixedSteps = 4;

    // Counts a new frame that starts at clock reading now (seconds) and sets Time's values.
    void BeginFrame(double now);
    // Calls step once for each fixed step due this frame, with Time inside a fixed step.
    void RunFixedSteps(const std::function<void()>& step);

private:
    double lastNow_ = -1;
    double scaledDelta_ = 0;  // this frame's, for the accumulator
    double accumulator_ = 0;
};

}  // namespace engine
