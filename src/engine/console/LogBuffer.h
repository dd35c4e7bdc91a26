#pragma once
// The console's log: the most recent lines with their kinds, and a notification whenever the
// lines change. Attach() feeds it from the engine log (Log::AddListener); the log may write
// from any thread, so a line from another thread waits in a locked queue until the owning
// (main) thread calls Pump(), while a line written on the owning thread goes in at once.
// Everything else is main thread only.
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/console/LogKind.h"
#include "engine/core/Multicast.h"

namespace engine {

class LogBuffer {
public:
    struct Item {
        LogKind kind;
        std::string message;
    };
    static constexpr size_t kDefaultCapacity = 400;
    // A longer line is cut: one runaway message must not fill the memory or the screen.
    static constexpr size_t kMaxLineBytes = 4096;

    explicit LogBuffer(size_t capacity = kDefaultCapacity);
    ~LogBuffer();
    LogBuffer(const LogBuffer&) = delete;
    LogBuffer& operator=(const LogBuffer&) = delete;

    // Starts (or stops) taking the engine log's lines.
    void Attach();
    void Detach();

    // Oldest first; at most the capacity, the oldest dropped first.
    const std::deque<Item>& Items() const { return items_; }
    void Add(LogKind kind, std::string_view message);
    void Clear();
    // Takes the lines other threads wrote meanwhile.
    void Pump();

    Multicast<> onChanged;

private:
    void Append(LogKind kind, std::string_view message);

    size_t capacity_;
    std::deque<Item> items_;
    std::thread::id owner_;
    // Lines from other threads. Shared with the log listener: the log calls a copy of its
    // listeners outside its lock, so another thread may still reach it after Detach().
    struct Pending {
        std::mutex mutex;
        std::vector<Item> items;
    };
    std::shared_ptr<Pending> pending_;
    int listener_ = -1;
};

}  // namespace engine
