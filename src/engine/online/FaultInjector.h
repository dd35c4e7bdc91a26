#pragma once
// Failures provoked in tests: each queued outcome is taken by the next request of the
// service that holds it, which then ends that way without doing anything. Safe from any thread.
#include <deque>
#include <mutex>
#include <optional>
#include <string>

namespace engine::online {

class FaultInjector {
public:
    struct Outcome {
        bool cancel = false;
        std::string error;  // the fault's text when not a cancel
    };
    void FailNext(std::string text, int count = 1);
    void CancelNext(int count = 1);
    std::optional<Outcome> Take();
    void Clear();
    size_t Pending() const;

private:
    mutable std::mutex mu_;
    std::deque<Outcome> queue_;
};

}  // namespace engine::online
