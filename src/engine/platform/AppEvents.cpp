/*
 * Keeps one process-wide record of app events, activations and the initialised flag. Every public
 * method takes the record's mutex for its whole access, so calls from different threads see
 * consistent values.
 */
#include "engine/platform/AppEvents.h"

#include <deque>
#include <mutex>

namespace engine {

namespace {

struct Record {
    std::mutex mu;
    bool initialized = false;
    int activations = 0;
    std::deque<AppEvents::Event> events;
};

Record& State() {
    static Record* r = new Record();  // never destroyed: events may come during exit
    return *r;
}

}  // namespace

void AppEvents::Init(const std::function<void()>& onInitComplete) {
    {
        Record& r = State();
        std::lock_guard<std::mutex> lock(r.mu);
        r.initialized = true;
    }
    // Called after the inner block has released the lock: the mutex is not recursive, so a
    // callback that used this class would otherwise deadlock.
    if (onInitComplete) onInitComplete();
}

bool AppEvents::IsInitialized() {
    Record& r = State();
    std::lock_guard<std::mutex> lock(r.mu);
    return r.initialized;
}

void AppEvents::ActivateApp() {
    Record& r = State();
    std::lock_guard<std::mutex> lock(r.mu);
    r.activations++;
}

void AppEvents::LogAppEvent(const std::string& name, std::optional<double> valueToSum) {
    Record& r = State();
    std::lock_guard<std::mutex> lock(r.mu);
    r.events.push_back({name, valueToSum});
    // Trimmed after the push, so event 1001 pushes out the oldest.
    if (r.events.size() > kMaxEvents) r.events.pop_front();
}

int AppEvents::ActivationCount() {
    Record& r = State();
    std::lock_guard<std::mutex> lock(r.mu);
    return r.activations;
}

std::vector<AppEvents::Event> AppEvents::Events() {
    Record& r = State();
    std::lock_guard<std::mutex> lock(r.mu);
    // A copy made under the lock; the caller can walk it while other threads keep logging.
    return {r.events.begin(), r.events.end()};
}

void AppEvents::Reset() {
    Record& r = State();
    std::lock_guard<std::mutex> lock(r.mu);
    r.initialized = false;
    r.activations = 0;
    r.events.clear();
}

}  // namespace engine
