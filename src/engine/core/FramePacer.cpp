/*
 * Paces frames by moving a slot start forward one interval at a time and sleeping off what is left
 * of the slot, through an injected clock and sleep.
 */
#include "engine/core/FramePacer.h"

#include <chrono>
#include <thread>

namespace engine {

namespace {
double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
void SleepSeconds(double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); }
}  // namespace

FramePacer::FramePacer() : FramePacer(SteadySeconds, SleepSeconds) {}

FramePacer::FramePacer(NowFn now, SleepFn sleep)
    : now_(std::move(now)), sleep_(std::move(sleep)), slotStart_(now_()) {}

double FramePacer::EndFrame(int targetFrameRate) {
    const double now = now_();
    if (targetFrameRate <= 0) {
        slotStart_ = now;
        return 0;
    }
    const double interval = 1.0 / targetFrameRate;
    const double next = slotStart_ + interval;
    const double wait = next - now;
    if (wait <= 0) {
        slotStart_ = now;  // late: start afresh rather than owe frames
        return 0;
    }
    // The slot advances even when the sleep is skipped, so at 50 frames a second a remainder under
    // 0.4 ms carries into the next wait.
    slotStart_ = next;
    if (wait < kSlack * interval) return 0;
    sleep_(wait);
    return wait;
}

}  // namespace engine
