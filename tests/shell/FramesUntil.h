#pragma once
// Runs frames until a condition holds. Frames spent while background work (a song decoding
// on a worker) is pending are not counted against the limit, since headless frames outrun
// it; a minute of wall time ends the wait regardless.
#include <chrono>
#include <functional>

#include "engine/core/Resources.h"

namespace shelltest {

inline bool FramesUntil(const std::function<void()>& frame, const std::function<bool()>& done, int limit) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    for (int i = 0; i < limit && std::chrono::steady_clock::now() < giveUp;) {
        if (done()) return true;
        frame();
        if (engine::Resources::BackgroundCount() == 0) ++i;
    }
    return done();
}

}  // namespace shelltest
