#pragma once
// The answer of an online service: a task that ends completed (with a result), faulted (with
// a readable text) or cancelled.
//
// The producer ends it through a TaskSource, from any thread. The end is handed to the main
// thread (HandOff): there, at the next frame's asynchronous step, the task takes its end and
// its continuations run, in the order they were added. Nothing of a task's end is seen before
// that, so a routine that polls IsDone and a continuation agree on the frame. A continuation
// added to a task that has already ended runs at the next frame too: never inside ContinueWith.
//
//     Task<DataSnapshot> t = app.database().GetValue("users/" + uid);
//     t.ContinueWith([](const Task<DataSnapshot>& done) {
//         if (done.IsFaulted()) Log::Error("Database error :" + done.Error());
//     });
//
// Tasks and sources are handles: copies share one state. Main thread only, except the
// TaskSource's ends.
#include <atomic>
#include <cassert>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/online/HandOff.h"

namespace engine::online {

enum class TaskStatus { Running, Completed, Faulted, Cancelled };

// The result of a task that answers nothing but its end.
struct Done {};

template <class T>
class TaskSource;

namespace detail {
template <class T>
struct TaskState {
    std::atomic<bool> claimed{false};         // an end was given (from any thread)
    TaskStatus status = TaskStatus::Running;  // main thread only
    std::optional<T> result;
    std::string error;
    std::vector<std::function<void()>> continuations;
};
}  // namespace detail

template <class T>
class Task {
public:
    Task() = default;  // no task: IsValid is false

    bool IsValid() const { return state_ != nullptr; }
    TaskStatus Status() const { return state_ ? state_->status : TaskStatus::Running; }
    bool IsDone() const { return Status() != TaskStatus::Running; }
    // Ended with a result.
    bool IsCompleted() const { return Status() == TaskStatus::Completed; }
    bool IsFaulted() const { return Status() == TaskStatus::Faulted; }
    bool IsCanceled() const { return Status() == TaskStatus::Cancelled; }
    // What went wrong, for a faulted task; empty otherwise.
    const std::string& Error() const {
        static const std::string none;
        return state_ ? state_->error : none;
    }
    // The result of a completed task.
    const T& Result() const {
        assert(IsCompleted());
        return *state_->result;
    }

    // Runs fn on the main thread once the task has ended, at the earliest in the next frame.
    const Task& ContinueWith(std::function<void(const Task&)> fn) const {
        assert(state_);
        if (state_->status != TaskStatus::Running) {
            HandOff::Post([state = state_, fn = std::move(fn)] { Call(fn, Task(state)); });
            return *this;
        }
        // Kept in the task's own state, so it holds that state weakly: a task that nobody
        // ends (its service went first) must still be freed. The end holds it while it runs.
        std::weak_ptr<detail::TaskState<T>> weak = state_;
        state_->continuations.push_back([weak, fn = std::move(fn)] {
            if (auto state = weak.lock()) Call(fn, Task(state));
        });
        return *this;
    }

private:
    friend class TaskSource<T>;
    explicit Task(std::shared_ptr<detail::TaskState<T>> s) : state_(std::move(s)) {}

    static void Call(const std::function<void(const Task&)>& fn, const Task& t) {
        try {
            fn(t);
        } catch (const std::exception& e) {
            Log::Error(std::string("[Online] a task continuation failed: ") + e.what());
        } catch (...) {
            Log::Error("[Online] a task continuation failed");
        }
    }

    std::shared_ptr<detail::TaskState<T>> state_;
};

template <class T>
class TaskSource {
public:
    TaskSource() : state_(std::make_shared<detail::TaskState<T>>()) {}

    Task<T> GetTask() const { return Task<T>(state_); }

    // From any thread. The first end wins; a later one is dropped and answers false.
    // `apply`, when given, runs on the main thread just before the task shows its end: the
    // owner's own state (a signed-in user) is in place before anyone hears of it.
    bool SetResult(T value, std::function<void()> apply = {}) const {
        return End(TaskStatus::Completed, std::move(value), {}, std::move(apply));
    }
    bool SetError(std::string text, std::function<void()> apply = {}) const {
        if (text.empty()) text = "unknown error";
        return End(TaskStatus::Faulted, std::nullopt, std::move(text), std::move(apply));
    }
    bool SetCanceled(std::function<void()> apply = {}) const {
        return End(TaskStatus::Cancelled, std::nullopt, {}, std::move(apply));
    }
    // Whether an end was given (it may not show on the task yet).
    bool IsEnded() const { return state_->claimed.load(); }

    // A task that is already on its way to an end (a request refused before it started).
    static Task<T> Faulted(std::string text) {
        TaskSource s;
        s.SetError(std::move(text));
        return s.GetTask();
    }
    static Task<T> Completed(T value) {
        TaskSource s;
        s.SetResult(std::move(value));
        return s.GetTask();
    }

private:
    bool End(TaskStatus status, std::optional<T> value, std::string error,
             std::function<void()> apply) const {
        if (state_->claimed.exchange(true)) return false;
        HandOff::Post([state = state_, status, value = std::move(value), error = std::move(error),
                       apply = std::move(apply)]() mutable {
            if (apply) apply();
            state->result = std::move(value);
            state->error = std::move(error);
            state->status = status;
            auto continuations = std::move(state->continuations);
            state->continuations.clear();
            for (auto& c : continuations) c();
        });
        return true;
    }

    std::shared_ptr<detail::TaskState<T>> state_;
};

}  // namespace engine::online
