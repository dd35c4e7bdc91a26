#pragma once
// The frame clock is an interface: the real one for the game, a manual one for
// tests and headless runs so that a whole level runs deterministically and
// faster than real time.
#include <chrono>

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since an arbitrary origin; never decreases.
    virtual double Now() = 0;
    // Called once a frame after the frame's work; the manual clock steps here.
    virtual void EndFrame() {}
};

class RealClock : public Clock {
public:
    RealClock() : start_(std::chrono::steady_clock::now()) {}
    double Now() override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }

private:
    std::chrono::steady_clock::time_point start_;
};

// Advances by a fixed step at the end of every frame, or when told.
class ManualClock : public Clock {
public:
    explicit ManualClock(double step = 1.0 / 60.0) : step_(step) {}
    double Now() override { return now_; }
    void EndFrame() override { now_ += step_; }
    void Advance(double seconds) { now_ += seconds; }
    void SetStep(double s) { step_ = s; }
    double Step() const { return step_; }

private:
    double now_ = 0;
    double step_;
};

}  // namespace engine
