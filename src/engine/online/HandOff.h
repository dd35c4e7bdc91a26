#pragma once
// Carries the end of online work to the main thread: through the engine's deferred step
// (Resources::Defer), so from any thread, never inside the call that posts, and on the main
// thread in the next frame's asynchronous step.
//
// Test hooks, to show replies that arrive late or all at once:
//  - a latency in frames: every hand-off waits that many more frames;
//  - hold and release: while held, hand-offs are kept back; Release posts them in order.
// ResetTestHooks puts both back (and posts what was held, so nothing is lost).
#include <cstddef>
#include <functional>

namespace engine::online {

class HandOff {
public:
    static void Post(std::function<void()> fn);

    static void SetLatencyFrames(int frames);
    static int LatencyFrames();
    static void Hold();
    // Posts everything held, in the order it came; the count.
    static size_t Release();
    static size_t HeldCount();
    static void ResetTestHooks();
};

}  // namespace engine::online
