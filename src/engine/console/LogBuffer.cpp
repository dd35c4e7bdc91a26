/*
 * Keeps a bounded list of log lines fed by two routes. A line logged on the owning thread goes
 * through Add straight into items_; one from another thread is parked in the shared pending_ queue
 * until Pump moves it over. Append trims for both routes without notifying, so a pumped batch
 * fires onChanged once.
 */
#include "engine/console/LogBuffer.h"

#include "engine/core/Log.h"

namespace engine {

namespace {
LogKind KindOf(LogLevel level) {
    switch (level) {
        case LogLevel::Error:
            return LogKind::Error;
        case LogLevel::Warning:
            return LogKind::Warning;
        case LogLevel::Normal:
            break;
    }
    return LogKind::Message;
}
}  // namespace

// A capacity of 0 becomes 1, because a full list drops its oldest line before adding one and would
// otherwise pop from an empty container.
LogBuffer::LogBuffer(size_t capacity)
    : capacity_(capacity == 0 ? 1 : capacity),
      owner_(std::this_thread::get_id()),
      pending_(std::make_shared<Pending>()) {}

LogBuffer::~LogBuffer() { Detach(); }

void LogBuffer::Attach() {
    if (listener_ >= 0) return;
    // The owning thread is also the one that destroys the buffer, so only it may use `this`.
    listener_ = Log::AddListener([this, pending = pending_, owner = owner_, capacity = capacity_](
                                     LogLevel level, std::string_view line) {
        if (std::this_thread::get_id() == owner) {
            Add(KindOf(level), line);
            return;
        }
        std::lock_guard<std::mutex> lock(pending->mutex);
        // Bounds the queue too, so it cannot grow without limit while nobody calls Pump.
        if (pending->items.size() >= capacity) pending->items.erase(pending->items.begin());
        pending->items.push_back({KindOf(level), std::string(line.substr(0, kMaxLineBytes))});
    });
}

void LogBuffer::Detach() {
    if (listener_ < 0) return;
    Log::RemoveListener(listener_);
    // Lets a second Detach do nothing and a later Attach register again.
    listener_ = -1;
}

void LogBuffer::Append(LogKind kind, std::string_view message) {
    if (items_.size() >= capacity_) items_.pop_front();
    items_.push_back({kind, std::string(message.substr(0, kMaxLineBytes))});
}

void LogBuffer::Add(LogKind kind, std::string_view message) {
    Append(kind, message);
    onChanged.Invoke();
}

void LogBuffer::Clear() {
    if (items_.empty()) return;
    items_.clear();
    onChanged.Invoke();
}

void LogBuffer::Pump() {
    std::vector<Item> taken;
    {
        // The lock covers only the swap, so logging threads do not wait for the copying or for
        // onChanged.
        std::lock_guard<std::mutex> lock(pending_->mutex);
        taken.swap(pending_->items);
    }
    if (taken.empty()) return;
    for (Item& i : taken) Append(i.kind, i.message);
    onChanged.Invoke();
}

}  // namespace engine
