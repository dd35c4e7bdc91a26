#pragma once
// A piece of work that finishes on a later frame (scene load, bundle or asset load,
// web request, database reply). Routines can co_await it; others poll isDone or
// subscribe to completed, which is invoked once on the main thread.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Multicast.h"

namespace engine {

class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    bool isDone() const { return done_; }
    float progress() const { return done_ ? 1.0f : progress_; }
    bool succeeded() const { return done_ && error_.empty(); }
    const std::string& error() const { return error_; }

    // Called once when the operation finishes (at once if it already has).
    void OnCompleted(std::function<void(AsyncOperation&)> fn) {
        if (done_) {
            fn(*this);
            return;
        }
        completed_.Add([this, fn = std::move(fn)]() { fn(*this); });
    }

    // For the producer side.
    void SetProgress(float p) { progress_ = p; }
    void Complete(std::string error = {}) {
        if (done_) return;
        error_ = std::move(error);
        done_ = true;
        completed_.Invoke();
        completed_.Clear();
    }

private:
    bool done_ = false;
    float progress_ = 0;
    std::string error_;
    Multicast<> completed_;
};

// An operation that carries a result value.
template <class T>
class AsyncResult : public AsyncOperation {
public:
    T result{};
    void Finish(T value, std::string error = {}) {
        result = std::move(value);
        Complete(std::move(error));
    }
};

}  // namespace engine
