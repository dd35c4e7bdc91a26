#pragma once
// Resumable routines: C++20 coroutines started on a component.
//
//   Routine Fade(...) { co_await WaitSeconds(1); ... co_await NextFrame(); }
//   StartRoutine(Fade(...));
//
// StartRoutine runs the routine up to its first wait before it returns. Waiting
// routines resume after Update and before LateUpdate, in start order; EndOfFrame
// waits resume after drawing. A wait never completes in the frame it began in
// (EndOfFrame excepted). Scaled-time waits stand still while the time scale is 0;
// real-time waits do not. Routines stop when their host component is destroyed or
// its object deactivated, or by StopRoutine; stopping destroys the coroutine frame
// (and any nested routine it awaits).
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Handle.h"

namespace engine {

class Component;
class Routine;

struct RoutineWait {
    enum class Kind { None, NextFrame, EndOfFrame, ScaledTime, RealTime, Predicate, Async };
    Kind kind = Kind::None;
    int64_t frame = 0;  // frame in which the wait began
    double until = 0;
    std::function<bool()> predicate;
    std::shared_ptr<AsyncOperation> op;
};

struct RoutineState {
    std::coroutine_handle<> root;
    std::coroutine_handle<> current;  // innermost suspended frame
    RoutineWait wait;
    Ref<Component> host;
    bool hasHost = false;
    bool done = false;
    bool stopped = false;
    bool running = false;
    std::string hostName;
    ~RoutineState();
};

class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;  // owned by the scheduler; it owns the frames
        std::coroutine_handle<> continuation;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto& p = h.promise();
                if (p.continuation) {
                    if (p.state) p.state->current = p.continuation;
                    return p.continuation;
                }
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = o.h_;
            o.h_ = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }
    Handle Release() {
        Handle h = h_;
        h_ = {};
        return h;
    }
    bool Valid() const { return static_cast<bool>(h_); }
    Handle Raw() const { return h_; }

    // Awaiting a routine from inside another one runs it as a nested step.
    struct NestedAwaiter;
    NestedAwaiter operator co_await() &&;

private:
    Handle h_;
};

struct Routine::NestedAwaiter {
    Routine child;
    bool await_ready() const noexcept { return !child.Raw(); }
    bool await_suspend(std::coroutine_handle<promise_type> parent) {
        RoutineState* st = parent.promise().state;
        child.Raw().promise().state = st;
        if (st) st->current = child.Raw();
        child.Raw().resume();
        if (child.Raw().done()) {
            if (st) st->current = parent;
            return false;
        }
        child.Raw().promise().continuation = parent;
        return true;
    }
    void await_resume() const noexcept {}
};
inline Routine::NestedAwaiter Routine::operator co_await() && { return NestedAwaiter{std::move(*this)}; }

// Handle to a started routine.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> s) : s_(std::move(s)) {}
    bool IsRunning() const {
        auto s = s_.lock();
        return s && !s->done && !s->stopped;
    }
    std::shared_ptr<RoutineState> State() const { return s_.lock(); }
    explicit operator bool() const { return IsRunning(); }

private:
    std::weak_ptr<RoutineState> s_;
};

namespace detail {
template <RoutineWait::Kind K>
struct SimpleWait {
    double seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};
void SetWait(std::coroutine_handle<Routine::promise_type> h, RoutineWait w);
}  // namespace detail

using NextFrame = detail::SimpleWait<RoutineWait::Kind::NextFrame>;
using EndOfFrame = detail::SimpleWait<RoutineWait::Kind::EndOfFrame>;
inline detail::SimpleWait<RoutineWait::Kind::ScaledTime> WaitSeconds(double s) { return {s}; }
inline detail::SimpleWait<RoutineWait::Kind::RealTime> WaitRealSeconds(double s) { return {s}; }

struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};
inline WaitUntil WaitWhile(std::function<bool()> p) {
    return WaitUntil{[p = std::move(p)] { return !p(); }};
}

struct WaitFor {
    std::shared_ptr<AsyncOperation> op;
    bool await_ready() const { return !op || op->isDone(); }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};
inline WaitFor operator co_await(const std::shared_ptr<AsyncOperation>& op) { return WaitFor{op}; }
template <class T>
WaitFor operator co_await(const std::shared_ptr<AsyncResult<T>>& op) {
    return WaitFor{op};
}

}  // namespace engine
