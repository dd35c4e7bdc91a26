/*
 * Passes functions to the engine's deferred step, either at once, after extra frames, or after
 * being kept back. Post and Release share one process-wide state, and both end in DeferAfter.
 */
#include "engine/online/HandOff.h"

#include <atomic>
#include <mutex>
#include <vector>

#include "engine/core/Resources.h"

namespace engine::online {
namespace {

// mu guards held and kept; latency is atomic, so it is read without the lock.
struct Hooks {
    std::mutex mu;
    bool held = false;
    std::vector<std::function<void()>> kept;
    std::atomic<int> latency{0};
};

Hooks& State() {
    static Hooks* h = new Hooks();  // never destroyed: workers may post during exit
    return *h;
}

// One frame per step: each pass through the deferred step either runs fn or queues it again.
void DeferAfter(int frames, std::function<void()> fn) {
    if (frames <= 0) {
        Resources::Defer(std::move(fn));
        return;
    }
    // With frames at 2, two passes only count down and fn runs in the third.
    Resources::Defer([frames, fn = std::move(fn)]() mutable { DeferAfter(frames - 1, std::move(fn)); });
}

}  // namespace

void HandOff::Post(std::function<void()> fn) {
    Hooks& h = State();
    {
        std::lock_guard<std::mutex> lock(h.mu);
        // Test and push share one lock, so a concurrent Release either collects this function or
        // has already cleared held.
        if (h.held) {
            h.kept.push_back(std::move(fn));
            return;
        }
    }
    DeferAfter(h.latency.load(), std::move(fn));
}

void HandOff::SetLatencyFrames(int frames) { State().latency = frames < 0 ? 0 : frames; }
int HandOff::LatencyFrames() { return State().latency; }

void HandOff::Hold() {
    std::lock_guard<std::mutex> lock(State().mu);
    State().held = true;
}

size_t HandOff::Release() {
    Hooks& h = State();
    std::vector<std::function<void()>> kept;
    {
        std::lock_guard<std::mutex> lock(h.mu);
        h.held = false;
        // Swapped out so that the posting below happens without the lock.
        kept.swap(h.kept);
    }
    for (auto& fn : kept) DeferAfter(h.latency.load(), std::move(fn));
    return kept.size();
}

size_t HandOff::HeldCount() {
    std::lock_guard<std::mutex> lock(State().mu);
    return State().kept.size();
}

void HandOff::ResetTestHooks() {
    // Latency goes to zero first, so the functions released next wait no extra frames.
    SetLatencyFrames(0);
    Release();
}

}  // namespace engine::online
