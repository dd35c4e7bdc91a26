#pragma once
// One worker thread that runs posted jobs one at a time, in the order they were posted: the
// cloud database's file work, so a write posted before a read is done before it. Destroying
// it finishes the jobs already posted, then joins.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace engine::online {

class SerialWorker {
public:
    SerialWorker();
    ~SerialWorker();
    SerialWorker(const SerialWorker&) = delete;
    SerialWorker& operator=(const SerialWorker&) = delete;

    void Post(std::function<void()> job);
    // Blocks until every job posted before the call has run (tests, shutdown).
    void Flush();
    bool OnWorker() const { return std::this_thread::get_id() == thread_.get_id(); }

private:
    void Loop();
    std::mutex mu_;
    std::condition_variable cv_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace engine::online
