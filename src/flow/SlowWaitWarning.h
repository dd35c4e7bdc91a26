#pragma once
// A wait with no limit of its own (a reply the start-up cannot go on without) must not hang
// in silence: once it has lasted WARN_AFTER seconds of real time, one warning says what is
// awaited and for how long. The wait itself goes on; only the log speaks.
#include <functional>
#include <string>

#include "engine/core/Routine.h"

class SlowWaitWarning {
public:
    static constexpr double WARN_AFTER = 15;

    // `tag` starts the log line ("[Boot] "); `what` names the wait.
    void Begin(std::string tag, std::string what);
    void End() { running = false; }
    // Logs the warning once when the wait has run past WARN_AFTER; true when it did now.
    bool Check();
    bool IsRunning() const { return running; }

    // Ends in the first frame in which `done` holds (checked at once, then once a frame),
    // warning as above.
    static engine::Routine WaitUntil(std::function<bool()> done, std::string tag, std::string what);

private:
    std::string tag;
    std::string what;
    double since = 0;
    bool running = false;
    bool warned = false;
};
