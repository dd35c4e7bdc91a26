/*
 * Holds provoked outcomes in a first-in, first-out queue behind one mutex: FailNext and CancelNext
 * append, Take removes the oldest, and Clear drops whatever is left.
 */
#include "engine/online/FaultInjector.h"

namespace engine::online {

void FaultInjector::FailNext(std::string text, int count) {
    std::lock_guard<std::mutex> lock(mu_);
    // Each entry gets its own copy of the text; a count of zero or less queues nothing.
    for (int i = 0; i < count; i++) queue_.push_back({false, text});
}

void FaultInjector::CancelNext(int count) {
    std::lock_guard<std::mutex> lock(mu_);
    for (int i = 0; i < count; i++) queue_.push_back({true, {}});
}

std::optional<FaultInjector::Outcome> FaultInjector::Take() {
    std::lock_guard<std::mutex> lock(mu_);
    if (queue_.empty()) return std::nullopt;
    Outcome o = std::move(queue_.front());
    queue_.pop_front();
    return o;
}

void FaultInjector::Clear() {
    std::lock_guard<std::mutex> lock(mu_);
    queue_.clear();
}

size_t FaultInjector::Pending() const {
    std::lock_guard<std::mutex> lock(mu_);
    return queue_.size();
}

}  // namespace engine::online
