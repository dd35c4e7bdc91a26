#include "engine/online/SerialWorker.h"

#include <exception>
#include <future>

#include "engine/core/Log.h"

namespace engine::online {

SerialWorker::SerialWorker() : thread_([this] { Loop(); }) {}

SerialWorker::~SerialWorker() {
    {
        std::lock_guard<std::mutex> lock(mu_);
        stopping_ = true;
    }
    cv_.notify_all();
    thread_.join();
}

void SerialWorker::Post(std::function<void()> job) {
    {
        std::lock_guard<std::mutex> lock(mu_);
        jobs_.push_back(std::move(job));
    }
    cv_.notify_one();
}

void SerialWorker::Flush() {
    std::promise<void> reached;
    auto f = reached.get_future();
    Post([&reached] { reached.set_value(); });
    f.wait();
}

void SerialWorker::Loop() {
    while (true) {
        std::function<void()> job;
        {
            std::unique_lock<std::mutex> lock(mu_);
            cv_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty()) return;  // stopping, and everything posted has run
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        try {
            job();
        } catch (const std::exception& e) {
            Log::Error(std::string("[Cloud] a database job failed: ") + e.what());
        } catch (...) {
            Log::Error("[Cloud] a database job failed");
        }
    }
}

}  // namespace engine::online
