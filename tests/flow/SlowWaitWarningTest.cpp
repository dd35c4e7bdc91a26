// A wait the start-up cannot go on without warns once when it lasts past 15 s, on a manual
// clock (the world's time is the clock's, so no test sleeps for it).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "flow/SlowWaitWarning.h"
#include "support/FrameRunner.h"

namespace {

// Adds nothing to a component; it is there so that the routine has an object to run on.
struct Host : engine::Component {};

struct Case {
    const char* name;
    double answerAt;  // seconds of the clock after the start; < 0: never
    // Seconds after the start. It lies well past the 15 s bound, and 60 in the last row leaves
    // time for a repeated warning to show up.
    double runTo;
    int warnings;
};

TEST(SlowWaitWarning, WarnsOnceWhenAWaitOutlastsItsBound) {
    const std::vector<Case> table = {
        {"answered at once", 0, 40, 0},
        {"answered just in time", 14, 40, 0},
        {"answered late", 20, 40, 1},
        {"never answered", -1, 60, 1},
    };
    // The warnings are expected, so they stay off the console; the listener below still receives
    // them. The setting outlasts the test and is therefore put back after the loop.
    engine::Log::SetStderr(false);
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        auto world = std::make_unique<engine::World>(std::make_unique<engine::ManualClock>(0.25));
        Host* host = engine::Object::Create("Host", world->persistentScene())->AddComponent<Host>();
        std::vector<std::string> warned;
        // Holds a reference to warned, so it is removed before warned goes out of scope. The text
        // filter keeps other warnings out of the count.
        const int token = engine::Log::AddListener([&](engine::LogLevel level, std::string_view line) {
            if (level == engine::LogLevel::Warning &&
                line.find("still waiting for") != std::string_view::npos)
                warned.emplace_back(line);
        });
        world->Tick();
        const double start = engine::Time::realtimeSinceStartup();
        // Times are measured from start, not from zero. An answerAt of 0 holds at the first poll.
        auto answered = [&] {
            return c.answerAt >= 0 && engine::Time::realtimeSinceStartup() - start >= c.answerAt;
        };
        engine::RoutineHandle wait =
            host->StartRoutine(SlowWaitWarning::WaitUntil(answered, "[Boot] ", "the reply"));
        EXPECT_TRUE(testsupport::RunFramesUntil(
            [&] { world->Tick(); }, [&] { return engine::Time::realtimeSinceStartup() - start >= c.runTo; }));
        engine::Log::RemoveListener(token);
        EXPECT_EQ(static_cast<int>(warned.size()), c.warnings);
        if (!warned.empty()) {
            EXPECT_NE(warned[0].find("[Boot] still waiting for the reply after"), std::string::npos);
        }
        // A warning must not end the wait: the row without an answer is the one still running.
        EXPECT_EQ(wait.IsRunning(), c.answerAt < 0) << "the wait goes on until its answer";
    }
    engine::Log::SetStderr(true);
}

}  // namespace
