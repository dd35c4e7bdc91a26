#include "engine/core/TimeStepper.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace engine {

void TimeStepper::BeginFrame(double now) {
    double unscaled = lastNow_ < 0 ? 0.0 : std::max(0.0, now - lastNow_);
    lastNow_ = now;
    Time::frameCount_++;
    Time::unscaledDeltaTime_ = static_cast<float>(unscaled);
    Time::unscaledTime_ += unscaled;
    Time::realtime_ = now;
    scaledDelta_ = std::min(unscaled, static_cast<double>(Time::maximumDeltaTime_)) * Time::timeScale_;
    Time::deltaTime_ = static_cast<float>(scaledDelta_);
    Time::time_ += scaledDelta_;
}

void TimeStepper::RunFixedSteps(const std::function<void()>& step) {
    accumulator_ += scaledDelta_;
    // The step length is read each time round: a fixed update may change it.
    for (int steps = 0; accumulator_ + 1e-9 >= Time::fixedDeltaTime_ && steps < kMaxFixedSteps; steps++) {
        Time::inFixed_ = true;
        step();
        Time::inFixed_ = false;
        accumulator_ -= Time::fixedDeltaTime_;
    }
    if (accumulator_ >= Time::fixedDeltaTime_) accumulator_ = 0;  // drop what cannot be caught up
}

}  // namespace engine
