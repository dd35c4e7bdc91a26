/*
 * Keeps started routines in a list in start order and polls their waits, resuming the innermost
 * suspended frame of each one that is ready. Stopping sets a flag, and the list entry is dropped
 * at once unless the routine is running, in which case Start or Resume drops it after the routine
 * suspends. Dropping the last reference to a state destroys its frames.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>
#include <exception>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"

namespace engine {

RoutineHandle RoutineScheduler::Start(Routine r, Component* host) {
    if (!r.Valid()) return {};
    if (host && (host->destroyed() || !host->gameObject()->activeInHierarchy())) {
        Log::Warning("[Engine] routine not started: " + host->DebugName() + " is inactive or destroyed");
        return {};
    }
    // Ownership of the frame moves from r to the state; otherwise r's destructor would destroy it
    // on return.
    auto h = r.Release();
    auto st = std::make_shared<RoutineState>();
    st->root = h;
    st->current = h;
    st->hasHost = host != nullptr;
    st->host = Ref<Component>(host);
    st->hostName = host ? host->DebugName() : "";
    // Must be set before the first resume, because SetWait records nothing for a routine without a
    // state.
    h.promise().state = st.get();
    routines_.push_back(st);
    st->running = true;
    h.resume();
    st->running = false;
    if (h.done()) st->done = true;
    // Ended or stopped during its first run: the state dies with st, and the returned handle
    // reports not running.
    if (st->done || st->stopped) routines_.erase(std::find(routines_.begin(), routines_.end(), st));
    return RoutineHandle(st);
}

void RoutineScheduler::Stop(const RoutineHandle& rh) {
    auto st = rh.State();
    if (!st || st->done) return;
    st->stopped = true;
    if (st->running) return;  // freed once it is suspended
    auto it = std::find(routines_.begin(), routines_.end(), st);
    if (it != routines_.end()) routines_.erase(it);
}

void RoutineScheduler::StopAllOf(const Component* host) {
    for (auto it = routines_.begin(); it != routines_.end();) {
        RoutineState& s = **it;
        // Compared by handle: the host may already be marked destroyed.
        if (s.hasHost && s.host.GetHandle() == host->GetHandle()) {
            // A running routine only gets the flag, since its frame must not be destroyed while it
            // executes.
            s.stopped = true;
            if (!s.running) {
                it = routines_.erase(it);
                continue;
            }
        }
        ++it;
    }
}

bool RoutineScheduler::WaitOver(const RoutineState& s, bool endOfFrame) {
    const RoutineWait& w = s.wait;
    using K = RoutineWait::Kind;
    // The two passes are disjoint: the end-of-frame pass takes only EndOfFrame waits, with no
    // frame check, so these can end in the frame they began.
    if (endOfFrame) return w.kind == K::EndOfFrame;
    if (w.kind == K::EndOfFrame) return false;
    const int64_t f = Time::frameCount();
    switch (w.kind) {
        case K::None:
        case K::NextFrame:
            return f > w.frame;
        case K::ScaledTime:
            // A WaitSeconds(0) begun in frame 5 has already reached its time but still resumes in
            // frame 6 at the earliest.
            return f > w.frame && Time::timeAsDouble() >= w.until;
        case K::RealTime:
            return f > w.frame && Time::unscaledTimeAsDouble() >= w.until;
        case K::Predicate:
            return f > w.frame && (!w.predicate || w.predicate());
        case K::Async:
            return !w.op || w.op->isDone();
        default:
            return true;
    }
}

void RoutineScheduler::Resume(bool endOfFrame) {
    // A copy: a resumed routine may start or stop others.
    auto list = routines_;
    for (auto& sp : list) {
        RoutineState& s = *sp;
        if (s.done || s.stopped) continue;
        if (s.hasHost) {
            Component* h = s.host.Get();
            if (!h || !h->gameObject()->activeInHierarchy()) {
                s.stopped = true;
                continue;
            }
        }
        bool ready = false;
        try {
            ready = WaitOver(s, endOfFrame);
        } catch (const std::exception& e) {
            Log::Error("[Engine] routine wait of " + s.hostName + " threw: " + e.what());
            s.stopped = true;
        }
        if (!ready) continue;
        // Cleared before resuming, because the routine stores its next wait during resume() and
        // clearing afterwards would wipe it.
        s.wait = {};
        s.running = true;
        s.current.resume();
        s.running = false;
        // The root is tested, not current: a nested routine that finishes hands control back to
        // its parent, and the whole has ended only when the root has.
        if (s.root.done()) s.done = true;
    }
    routines_.erase(
        std::remove_if(routines_.begin(), routines_.end(), [](auto& s) { return s->done || s->stopped; }),
        routines_.end());
}

}  // namespace engine
