#include "support/FrameRunner.h"

#include <chrono>
#include <sstream>
#include <thread>

namespace testsupport {

::testing::AssertionResult RunFramesUntil(const std::function<void()>& frame,
                                          const std::function<bool()>& done, double seconds) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const auto until =
        start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    long frames = 0;
    while (!done()) {
        if (Clock::now() >= until) {
            std::ostringstream bound;  // a plain stream: gtest would print every digit of the double
            bound << seconds;
            return ::testing::AssertionFailure() << "the condition still did not hold after " << bound.str()
                                                 << " s of wall time (" << frames << " frames)";
        }
        frame();
        ++frames;
        // Lets the workers the frames wait for run on a machine with every core busy.
        std::this_thread::yield();
    }
    return ::testing::AssertionSuccess();
}

}  // namespace testsupport
