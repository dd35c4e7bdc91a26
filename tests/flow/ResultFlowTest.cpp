// After a level, through the flow controller with the shipped views: a win opens the win
// screen (the rate prompt first on the first win of the rate level), from which the player
// takes the coins and goes on to the next song, again, or back to the song list.
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "flow/Game.h"
#include "flow/GameApplication.h"
#include "gameplay/music/Level.h"
#include "screens/result/RateView.h"
#include "screens/result/WinView.h"
#include "screens/selection/LevelSelectionView.h"
#include "shell/views/UIManager.h"
#include "support/HeadlessGame.h"
#include "support/LocalRecord.h"

namespace {

class ResultFlowTest : public testsupport::HeadlessGameTest {
protected:
    ResultFlowTest() : HeadlessGameTest("result-flow") {}
    void SetUp() override {
        HeadlessGameTest::SetUp();
        MakeFlow({{"demo_song_1", "demo_song_1"}, {"demo_song_2", "demo_song_2"}}, true);
        testsupport::BindLocalRecord();
        app->SetupUserData();
        app->GenerateLevelList({"demo_song_1", "demo_song_2"});
        app->RateLevel = 99;
        app->EnableDebugMode();  // the skip wins at once
    }
    template <class T>
    T* Top() const {
        UIManager* m = UIManager::Instance();
        auto views = m->GetViews(UILayer::FOREGROUND);
        return views.empty() ? nullptr : dynamic_cast<T*>(views.back());
    }
    template <class T>
    ::testing::AssertionResult WaitFor() {
        return RunUntil([&] { return Top<T>() && UIManager::Instance()->IsReady(); });
    }
    void Play() {
        ASSERT_TRUE(game->BeginLevel(nullptr));
        ASSERT_TRUE(RunUntilState(Game::State::RUN));
    }
    void WinByTheSkip() {
        game->SkipLevel();
        ASSERT_TRUE(RunUntil([&] { return game->GetState() == Game::State::RESULT; }));
    }
};

TEST_F(ResultFlowTest, AWinLandsOnTheWinScreenWhoseRetryPlaysTheSameSongAgain) {
    ASSERT_NO_FATAL_FAILURE(Play());
    ASSERT_NO_FATAL_FAILURE(WinByTheSkip());
    ASSERT_TRUE(WaitFor<WinView>());
    WinView* win = Top<WinView>();
    ASSERT_NE(win->GetSongData(), nullptr);
    EXPECT_EQ(win->GetSongData()->name, "demo_song_1");
    win->Retry();
    ASSERT_TRUE(RunUntil(
        [&] { return !Top<WinView>() && game->GetState() == Game::State::RUN && !game->IsLoadRunning(); }));
    EXPECT_EQ(app->GetLevelName(), "demo_song_1");
}

TEST_F(ResultFlowTest, TheNextSongButtonLoadsTheNextCampaignLevel) {
    ASSERT_NO_FATAL_FAILURE(Play());
    ASSERT_NO_FATAL_FAILURE(WinByTheSkip());
    ASSERT_TRUE(WaitFor<WinView>());
    WinView* win = Top<WinView>();
    win->OnGainNormalCoin();
    ASSERT_EQ(win->nextSongButton->GetLevelName(), "demo_song_2");
    win->nextSongButton->GetActionGroup(0)->OnPlayClick();
    ASSERT_TRUE(RunUntil(
        [&] { return !Top<WinView>() && game->GetState() == Game::State::RUN && !game->IsLoadRunning(); }));
    EXPECT_EQ(app->GetLevelName(), "demo_song_2");
}

TEST_F(ResultFlowTest, BackFromTheWinScreenOpensTheSongList) {
    ASSERT_NO_FATAL_FAILURE(Play());
    ASSERT_NO_FATAL_FAILURE(WinByTheSkip());
    ASSERT_TRUE(WaitFor<WinView>());
    Top<WinView>()->Back();
    ASSERT_TRUE(RunUntilState(Game::State::SELECT_LEVEL));
    ASSERT_TRUE(WaitFor<LevelSelectionView>());
    EXPECT_EQ(game->GetLevel(), nullptr);
}

TEST_F(ResultFlowTest, TheRatePromptComesBeforeTheWinScreenOnTheFirstWinOfTheRateLevelOnly) {
    app->RateLevel = 1;
    ASSERT_NO_FATAL_FAILURE(Play());
    ASSERT_NO_FATAL_FAILURE(WinByTheSkip());
    ASSERT_TRUE(WaitFor<RateView>());
    Top<RateView>()->OnClose();
    ASSERT_TRUE(WaitFor<WinView>());
    Top<WinView>()->Retry();
    ASSERT_TRUE(RunUntil(
        [&] { return !Top<WinView>() && game->GetState() == Game::State::RUN && !game->IsLoadRunning(); }));
    ASSERT_NO_FATAL_FAILURE(WinByTheSkip());
    ASSERT_TRUE(WaitFor<WinView>()) << "the level was won before: no prompt";
}

}  // namespace
