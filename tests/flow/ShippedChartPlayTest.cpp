// The content check of what a car meets on every shipped chart: a car that is never
// steered must lose, as play-level --headless plays it without the bot, and the steering
// bot must win, so no obstacle stands where it cannot be steered round. One case a song, so
// ctest plays the songs side by side.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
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

class ShippedChartPlay : public testsupport::HeadlessGameTest,
                         public ::testing::WithParamInterface<std::string> {
protected:
    ShippedChartPlay() : HeadlessGameTest("chart-play") {}
    void SetUp() override {
        HeadlessGameTest::SetUp();
        data->SetStreamingAssets("");
        // Thirty frames a second of song time: the car's way is tested over each frame's
        // whole path, so the results are those of sixty, at half the work.
        platform.reset();
        engine::PlatformConfig pc;
        pc.headless = true;
        pc.headlessStep = 1.0 / 30;
        platform = std::make_unique<engine::Platform>(pc);
    }
    // The chart played to its result, by the bot or with no input at all.
    std::optional<PlaySession::Result> Play(const std::string& difficulty, bool bot) {
        PlaySession session;
        PlaySession::Options o;
        o.song = GetParam();
        o.difficulty = difficulty;
        o.bot = bot;
        std::string error;
        EXPECT_TRUE(session.Start(
            o, [this] { platform->Tick(); }, &error))
            << error;
        if (!session.GetLevel()) return std::nullopt;
        const double end = session.GetLevel()->GetEndTrackTime() + 60;
        EXPECT_TRUE(testsupport::RunFramesUntil(
            [this] { platform->Tick(); },
            [&] { return session.IsOver() || session.GetLevel()->GetTrackTime() > end; }, kSongSeconds));
        EXPECT_TRUE(session.IsOver()) << "no result";
        if (!session.IsOver()) return std::nullopt;
        return session.GetResult();
    }
};

TEST_P(ShippedChartPlay, TheCarThatIsNeverSteeredLosesAndTheBotWins) {
    for (const char* difficulty : kDifficulties) {
        SCOPED_TRACE(difficulty);
        auto idle = Play(difficulty, false);
        ASSERT_TRUE(idle);
        EXPECT_FALSE(idle->won) << PlaySession::FormatResult(*idle, 0);
        auto bot = Play(difficulty, true);
        ASSERT_TRUE(bot);
        EXPECT_TRUE(bot->won) << PlaySession::FormatResult(*bot, 0);
        std::printf("%s %-11s idle: %s at %6.2f s; bot: %s\n", GetParam().c_str(), difficulty,
                    idle->won ? "won" : "lost", idle->songTime, bot->won ? "won" : "lost");
    }
}

INSTANTIATE_TEST_SUITE_P(Songs, ShippedChartPlay, ::testing::ValuesIn(testsupport::ShippedSongs()),
                         [](const auto& info) { return info.param; });

}  // namespace
