#pragma once
// Frame time, as the game reads it. Set by the World's frame loop (its TimeStepper).
#include <cstdint>

namespace engine {

class Time {
public:
    static float time() { return static_cast<float>(time_); }
    static double timeAsDouble() { return time_; }
    static float deltaTime() { return inFixed_ ? fixedDeltaTime_ : deltaTime_; }
    static float unscaledTime() { return static_cast<float>(unscaledTime_); }
    static double unscaledTimeAsDouble() { return unscaledTime_; }
    static float unscaledDeltaTime() { return unscaledDeltaTime_; }
    static float timeScale() { return timeScale_; }
    static void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    static float fixedDeltaTime() { return fixedDeltaTime_; }
    static void SetFixedDeltaTime(float s) { fixedDeltaTime_ = s; }
    static float maximumDeltaTime() { return maximumDeltaTime_; }
    static int64_t frameCount() { return frameCount_; }
    static double realtimeSinceStartup() { return realtime_; }
    static bool inFixedTimeStep() { return inFixed_; }

    // Frames a second the windowed game holds itself to (0 or less: as many as it can);
    // springs, shakes and other per-frame damping are tuned for the default. Headless runs
    // step their own clock and ignore it. An application setting: it outlives worlds.
    static constexpr int kDefaultTargetFrameRate = 60;
    static int targetFrameRate() { return targetFrameRate_; }
    static void SetTargetFrameRate(int framesPerSecond) { targetFrameRate_ = framesPerSecond; }

private:
    friend class World;
    friend class TimeStepper;
    static void Reset();
    static inline double time_ = 0;
    static inline double unscaledTime_ = 0;
    static inline double realtime_ = 0;
    static inline float deltaTime_ = 0;
    static inline float unscaledDeltaTime_ = 0;
    static inline float timeScale_ = 1;
    static inline float fixedDeltaTime_ = 0.02f;
    static inline float maximumDeltaTime_ = 1.0f / 3.0f;
    static inline int64_t frameCount_ = 0;
    static inline bool inFixed_ = false;
    static inline int targetFrameRate_ = kDefaultTargetFrameRate;
};

}  // namespace engine
