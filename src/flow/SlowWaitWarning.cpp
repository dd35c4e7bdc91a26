/*
 * Suspends a routine frame by frame until a condition holds, and logs one warning if that takes
 * long.
 */
#include "flow/SlowWaitWarning.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

void SlowWaitWarning::Begin(std::string tagText, std::string whatText) {
    tag = std::move(tagText);
    what = std::move(whatText);
    since = engine::Time::realtimeSinceStartup();
    running = true;
    warned = false;
}

bool SlowWaitWarning::Check() {
    // After the first warning this stays quiet until Begin is called again.
    if (!running || warned) return false;
    const double waited = engine::Time::realtimeSinceStartup() - since;
    if (waited < WARN_AFTER) return false;
    warned = true;
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.0f", waited);
    engine::Log::Warning(tag + "still waiting for " + what + " after " + seconds + " s");
    return true;
}

engine::Routine SlowWaitWarning::WaitUntil(std::function<bool()> done, std::string tag, std::string what) {
    // A condition already met costs no frame. Otherwise it is called again every frame, so it must
    // bear repeated calls.
    if (done()) co_return;
    SlowWaitWarning warning;
    warning.Begin(std::move(tag), std::move(what));
    while (!done()) {
        co_await engine::NextFrame{};
        warning.Check();
    }
}
