#pragma once
// A fixed-size ring for one producer thread and one consumer thread, with no locks
// and no allocation after construction: the main thread hands mixer commands to
// the audio callback through it.
#include <atomic>
#include <cstddef>
#include <vector>

namespace engine {

template <class T>
class SpscQueue {
public:
    explicit SpscQueue(size_t capacity) : slots_(capacity + 1) {}

    // Producer. False when full.
    bool Push(const T& v) {
        size_t tail = tail_.load(std::memory_order_relaxed);
        size_t next = Next(tail);
        if (next == head_.load(std::memory_order_acquire)) return false;
        slots_[tail] = v;
        tail_.store(next, std::memory_order_release);
        return true;
    }

    // Consumer. False when empty.
    bool Pop(T& out) {
        size_t head = head_.load(std::memory_order_relaxed);
        if (head == tail_.load(std::memory_order_acquire)) return false;
        out = slots_[head];
        head_.store(Next(head), std::memory_order_release);
        return true;
    }

    size_t Capacity() const { return slots_.size() - 1; }

private:
    size_t Next(size_t i) const { return i + 1 == slots_.size() ? 0 : i + 1; }

    std::vector<T> slots_;
    alignas(64) std::atomic<size_t> head_{0};
    alignas(64) std::atomic<size_t> tail_{0};
};

}  // namespace engine
