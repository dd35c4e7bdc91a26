// The content check of what a car that is never steered meets: every shipped chart must be
// lost with no input at all, as play-level --headless plays it without the bot. One case a
// song, so ctest plays the songs side by side.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "flow/PlaySession.h"
#include "gameplay/drive/DriveLevel.h"
#include "support/FrameRunner.h"
#include "support/HeadlessGame.h"
#include "support/ShippedSongs.h"

namespace {

using DriveGame::PlaySession;

constexpr const char* kDifficulties[] = {"easy", "normal", "hard", "insane", "expert", "expert_plus"};
// A whole song played headless on a busy machine.
constexpr double kSongSeconds = 90;

class ShippedChartIdle : public testsupport::HeadlessGameTest,
                         public ::testing::WithParamInterface<std::string> {
protected:
    ShippedChartIdle() : HeadlessGameTest("chart-idle") {}
    void SetUp() override {
        HeadlessGameTest::SetUp();
        data->SetStreamingAssets("");
    }
};

TEST_P(ShippedChartIdle, TheCarThatIsNeverSteeredLoses) {
    for (const char* difficulty : kDifficulties) {
        SCOPED_TRACE(difficulty);
        PlaySession session;
        PlaySession::Options o;
        o.song = GetParam();
        o.difficulty = difficulty;
        o.bot = false;
        std::string error;
        ASSERT_TRUE(session.Start(
            o, [this] { platform->Tick(); }, &error))
            << error;
        const double end = session.GetLevel()->GetEndTrackTime() + 60;
        ASSERT_TRUE(testsupport::RunFramesUntil(
            [this] { platform->Tick(); },
            [&] { return session.IsOver() || session.GetLevel()->GetTrackTime() > end; }, kSongSeconds));
        ASSERT_TRUE(session.IsOver()) << "no result";
        const PlaySession::Result r = session.GetResult();
        EXPECT_FALSE(r.won) << PlaySession::FormatResult(r, 0);
        std::printf("%s %-11s idle: %s at %6.2f s\n", o.song.c_str(), difficulty, r.won ? "won" : "lost",
                    r.songTime);
    }
}

INSTANTIATE_TEST_SUITE_P(Songs, ShippedChartIdle, ::testing::ValuesIn(testsupport::ShippedSongs()),
                         [](const auto& info) { return info.param; });

}  // namespace
