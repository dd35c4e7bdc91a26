// The component that throws on purpose: on its first frame and on every 61st after, each
// throw caught and logged by the frame loop, which goes on.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "shell/ShellWorldTest.h"
#include "shell/components/CrashlyticTest.h"

namespace {

class CrashlyticTestTest : public shelltest::WorldTest {};

TEST_F(CrashlyticTestTest, ThrowsOnTheFirstFrameAndEvery61stAfter) {
    engine::Object::Create("Crash")->AddComponent<CrashlyticTest>();
    engine::LogCapture log;
    auto throws = [&] {
        size_t n = 0;
        for (const auto& l : log.Lines())
            if (l.text.find(CrashlyticTest::MESSAGE) != std::string::npos) n++;
        return n;
    };
    struct Step {
        int frames;
        size_t total;
    };
    // Frames 1, 62 and 123 throw.
    for (const Step& s : {Step{1, 1}, Step{60, 1}, Step{1, 2}, Step{60, 2}, Step{1, 3}}) {
        for (int i = 0; i < s.frames; i++) world->Tick();
        EXPECT_EQ(throws(), s.total);
    }
}

}  // namespace
