#pragma once
// The started routines, and when each resumes (the rules are in Routine.h). The world owns
// one and resumes it after Update and again after drawing.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class Component;

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs r up to its first wait. A null host lives until stopped; an inactive or destroyed
    // host starts nothing (logged).
    RoutineHandle Start(Routine r, Component* host);
    void Stop(const RoutineHandle& h);
    // Every routine of host, which may already be marked destroyed.
    void StopAllOf(const Component* host);
    // Resumes, in start order, the routines whose wait is over: the frame's waits, or the
    // end-of-frame ones. A routine whose host died or went inactive stops instead.
    void Resume(bool endOfFrame);
    size_t Count() const { return routines_.size(); }
    // Frees every coroutine frame without resuming it.
    void Clear() { routines_.clear(); }

private:
    static bool WaitOver(const RoutineState& s, bool endOfFrame);
    std::vector<std::shared_ptr<RoutineState>> routines_;
};

}  // namespace engine
