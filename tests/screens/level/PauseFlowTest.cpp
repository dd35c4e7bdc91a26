// The pause screen over a demo song played by the flow controller with the shipped views:
// the HUD's pause, the window going to the background, continue, retry, and a skip that
// wins while the pause screen is up.
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "flow/Game.h"
#include "flow/GameApplication.h"
#include "gameplay/music/Level.h"
#include "screens/hud/HUDView.h"
#include "screens/level/PauseView.h"
#include "shell/views/UIManager.h"
#include "support/HeadlessGame.h"

namespace {

// Every test starts with the demo song running, and with its level and HUD at hand.
class PauseFlowTest : public testsupport::HeadlessGameTest {
protected:
    PauseFlowTest() : HeadlessGameTest("pause-flow") {}
    void SetUp() override {
        HeadlessGameTest::SetUp();
        MakeFlow({{"demo_song_1", "demo_song_1"}}, true);
        app->GenerateLevelList({"demo_song_1"});
        // The level list has to exist before the level begins, and the level and HUD can be
        // fetched only when the flow has reached RUN.
        ASSERT_TRUE(game->BeginLevel(nullptr));
        ASSERT_TRUE(RunUntilState(Game::State::RUN));
        level = dynamic_cast<Music::Level*>(game->GetLevel());
        ASSERT_NE(level, nullptr);
        hud = dynamic_cast<HUDView*>(game->GetHUD());
        ASSERT_NE(hud, nullptr);
    }
    // Looks the view up anew on each call and gives null when no pause screen is up, so no test
    // holds a pointer to a closed one.
    PauseView* Pause() const { return UIManager::Instance()->GetActiveView<PauseView>(UILayer::FOREGROUND); }
    // The pause screen up and linked to the level.
    ::testing::AssertionResult PauseScreenUp() {
        // Being on screen is not enough: the level links itself to the view, and a button pressed
        // before that would have no level to act on.
        return RunUntil(
            [&] { return Pause() && Pause()->GetLevel() == level && UIManager::Instance()->IsReady(); });
    }
    ::testing::AssertionResult PauseScreenGone() {
        return RunUntil([&] { return !Pause() && UIManager::Instance()->IsReady(); });
    }

    // Valid only while the level that SetUp started lives. A retry destroys it.
    Music::Level* level = nullptr;
    HUDView* hud = nullptr;
};

TEST_F(PauseFlowTest, ThePauseButtonOpensThePauseScreenAndContinueResumes) {
    hud->PauseLevel();
    ASSERT_TRUE(PauseScreenUp());
    EXPECT_TRUE(level->IsPausing());
    EXPECT_EQ(engine::Time::timeScale(), 0);
    Pause()->OnContinueClick();
    ASSERT_TRUE(PauseScreenGone());
    EXPECT_FALSE(level->IsPausing());
    EXPECT_FALSE(game->IsPaused());
    // Cleared pause flags alone don't show that the song plays again, so 0.3 seconds are run and
    // the track time must have moved on.
    const double before = level->GetTrackTime();
    const double start = engine::Time::timeAsDouble();
    ASSERT_TRUE(RunUntil([&] { return engine::Time::timeAsDouble() - start > 0.3; }));
    EXPECT_GT(level->GetTrackTime(), before);
}

TEST_F(PauseFlowTest, TheWindowGoingAwayLeavesThePauseScreenUpWhenItComesBack) {
    // Sends the engine the same pause message that the platform sends when the window goes to the
    // background.
    platform->world().SendApplicationPause(true);
    ASSERT_TRUE(PauseScreenUp());
    platform->world().SendApplicationPause(false);
    // One frame is run so that a resume wrongly caused by the return would have taken effect
    // before the checks.
    platform->Tick();
    EXPECT_TRUE(level->IsPausing()) << "the pause screen, not the window, takes the player back in";
    EXPECT_TRUE(game->IsPaused());
    ASSERT_NE(Pause(), nullptr);
    Pause()->OnContinueClick();
    ASSERT_TRUE(PauseScreenGone());
    EXPECT_FALSE(game->IsPaused());
    EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(PauseFlowTest, RetryFromThePauseReloadsTheLevelUnpaused) {
    // The reference turns empty when the level is destroyed, which the raw pointer could not show.
    const engine::Ref<Music::Level> first(level);
    hud->PauseLevel();
    ASSERT_TRUE(PauseScreenUp());
    Pause()->OnRetryClick();
    // The state is RUN before the retry too, so only the vanished first level proves that a reload
    // took place. The other two conditions wait for the new level to be running with its load
    // finished.
    ASSERT_TRUE(
        RunUntil([&] { return !first && game->GetState() == Game::State::RUN && !game->IsLoadRunning(); }));
    EXPECT_NE(game->GetLevel(), nullptr);
    // A pause left over from the old level would keep the count above zero and hold the new level
    // still.
    EXPECT_EQ(game->GetPauseCount(), 0);
    EXPECT_EQ(Pause(), nullptr);
}

TEST_F(PauseFlowTest, AForcedWinClosesThePauseScreenAndEndsTheLevel) {
    hud->PauseLevel();
    ASSERT_TRUE(PauseScreenUp());
    // The skip is pressed in debug mode, with the pause screen still open.
    app->EnableDebugMode();
    hud->SkipLevel();
    ASSERT_TRUE(RunUntil([&] { return game->GetState() != Game::State::RUN; }));
    EXPECT_EQ(game->GetState(), Game::State::RESULT);
    EXPECT_TRUE(game->HasWon());
    // The result state is reached before the pause screen has finished closing, so its end is
    // waited for separately.
    ASSERT_TRUE(PauseScreenGone());
    EXPECT_FALSE(level->IsPausing());
}

}  // namespace
