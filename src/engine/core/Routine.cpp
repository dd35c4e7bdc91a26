/*
 * Each wait object turns itself into a RoutineWait record when a coroutine suspends, and SetWait
 * stores that record with the suspended handle in the routine's RoutineState. The scheduler later
 * checks the record and resumes the handle. Exceptions that leave a routine body end here as log
 * lines and do not reach the code that resumed it.
 */
#include "engine/core/Routine.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

RoutineState::~RoutineState() {
    // Destroying the root frame also destroys the NestedAwaiter in it, and so the child frames. A
    // finished root is still suspended at its final point, so destroying it is valid.
    if (root) root.destroy();
}

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("[Engine] exception in routine" + (state ? " of " + state->hostName : std::string()) +
                   ": " + e.what());
    } catch (...) {
        Log::Error("[Engine] unknown exception in routine" +
                   (state ? " of " + state->hostName : std::string()));
    }
}

namespace detail {
void SetWait(std::coroutine_handle<Routine::promise_type> h, RoutineWait w) {
    auto& st = h.promise().state;
    if (!st) {
        Log::Error("[Engine] a routine waited without being started; use StartRoutine");
        return;
    }
    // WaitOver compares this with the current frame, so that a wait cannot end in the frame it
    // began.
    w.frame = Time::frameCount();
    st->wait = std::move(w);
    st->current = h;
}
template <RoutineWait::Kind K>
void SimpleWait<K>::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    RoutineWait w;
    w.kind = K;
    if constexpr (K == RoutineWait::Kind::ScaledTime) w.until = Time::timeAsDouble() + seconds;
    if constexpr (K == RoutineWait::Kind::RealTime) w.until = Time::unscaledTimeAsDouble() + seconds;
    SetWait(h, std::move(w));
}
// The template body is in this file, so every kind used through SimpleWait needs an instantiation
// here to link.
template struct SimpleWait<RoutineWait::Kind::NextFrame>;
template struct SimpleWait<RoutineWait::Kind::EndOfFrame>;
template struct SimpleWait<RoutineWait::Kind::ScaledTime>;
template struct SimpleWait<RoutineWait::Kind::RealTime>;
}  // namespace detail

void WaitUntil::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Predicate;
    w.predicate = predicate;
    detail::SetWait(h, std::move(w));
}

void WaitFor::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Async;
    w.op = op;
    detail::SetWait(h, std::move(w));
}

}  // namespace engine
