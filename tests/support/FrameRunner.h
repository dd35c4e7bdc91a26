#pragma once
// Runs frames until a condition holds, for tests that wait on background work (a scene read
// on a worker, a song decoding, a reply from the loopback server). The wait is bounded by
// wall time, never by a count of frames: headless frames cost next to nothing, so on a busy
// machine any frame count is used up long before the worker is done.
//
// Where the behaviour under test is itself per frame ("one command a frame", "the routine
// ends in the next frame"), count frames in the test instead; this is only for waiting.
#include <gtest/gtest.h>

#include <functional>

namespace testsupport {

// Long enough for a loaded machine to finish any load the tests start; short enough that
// a wait that can never end fails well inside the test time-out.
constexpr double kWaitSeconds = 30;

// Checks done() before each frame and after the last; runs frame() while it is false, until
// `seconds` of wall time have passed. Succeeds when done() held; the failure says how long
// and how many frames it waited.
::testing::AssertionResult RunFramesUntil(const std::function<void()>& frame,
                                          const std::function<bool()>& done, double seconds = kWaitSeconds);

}  // namespace testsupport
