/*
 * Puts the frame clock back to its starting values; maximumDeltaTime_ and targetFrameRate_ keep
 * theirs.
 */
#include "engine/core/Time.h"

namespace engine {

void Time::Reset() {
    time_ = unscaledTime_ = realtime_ = 0;
    deltaTime_ = unscaledDeltaTime_ = 0;
    timeScale_ = 1;
    fixedDeltaTime_ = 0.02f;
    frameCount_ = 0;
    inFixed_ = false;
}

}  // namespace engine
