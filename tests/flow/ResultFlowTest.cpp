// After a level, through the flow controller with the shipped views: a win opens the win
// screen (the rate prompt first on the first win of the rate level), from which the player
// takes the coins and goes on to the next song, again, or back to the song list.
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/online/Cloud.h"
#include "flow/Game.h"
#include "flow/GameApplication.h"
#include "gameplay/music/Level.h"
#include "screens/result/RateView.h"
#include "screens/result/WinView.h"
#include "screens/selection/LevelSelectionView.h"
#include "services/accounts/AccountManager.h"
#include "services/accounts/AccountManagerAndroidImpl.h"
#include "services/accounts/FirebaseUserDatabase.h"
#include "services/accounts/UserData.h"
#include "shell/views/UIManager.h"
#include "support/HeadlessGame.h"
#include "support/LocalRecord.h"

namespace {

// SetUp leaves a two-song campaign with a bound record; a test then calls Play and WinByTheSkip,
// in that order. An ASSERT returns just from the function it stands in, so the helpers that use
// one are called inside ASSERT_NO_FATAL_FAILURE to end the test as well.
class ResultFlowTest : public testsupport::HeadlessGameTest {
protected:
    ResultFlowTest() : HeadlessGameTest("result-flow") {}
    // SetUp calls this before SetupUserData, so an override can bind another record at the same
    // point.
    virtual void BindRecord() { testsupport::BindLocalRecord(); }
    void SetUp() override {
        HeadlessGameTest::SetUp();
        MakeFlow({{"demo_song_1", "demo_song_1"}, {"demo_song_2", "demo_song_2"}}, true);
        ASSERT_NO_FATAL_FAILURE(BindRecord());
        app->SetupUserData();
        app->GenerateLevelList({"demo_song_1", "demo_song_2"});
        // Keeps the rate prompt from coming between a win and the win screen; the test of the
        // prompt lowers it.
        app->RateLevel = 99;
        app->EnableDebugMode();  // the skip wins at once
    }
    template <class T>
    T* Top() const {
        // Gives null when the foreground layer is empty or its last view is not a T. So
        // !Top<WinView>() also holds when another view lies above the win screen.
        UIManager* m = UIManager::Instance();
        auto views = m->GetViews(UILayer::FOREGROUND);
        return views.empty() ? nullptr : dynamic_cast<T*>(views.back());
    }
    template <class T>
    ::testing::AssertionResult WaitFor() {
        // The view being on top is not enough: the manager must also be ready before a test
        // presses anything on it.
        return RunUntil([&] { return Top<T>() && UIManager::Instance()->IsReady(); });
    }
    void Play() {
        ASSERT_TRUE(game->BeginLevel(nullptr));
        ASSERT_TRUE(RunUntilState(Game::State::RUN));
    }
    void WinByTheSkip() {
        // Relies on the debug mode turned on in SetUp. The wait ends at the RESULT state, and the
        // screens may open later, so callers follow it with WaitFor.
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
    // The level name is read once the win screen has gone, the state is RUN and no load is under
    // way, so it is that of the new run.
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
    // Checked before the click, so a button with the wrong song fails here and not as a wait that
    // runs out.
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
    // Going back has to let go of the played level, not just show the list over it.
    EXPECT_EQ(game->GetLevel(), nullptr);
}

TEST_F(ResultFlowTest, TheRatePromptComesBeforeTheWinScreenOnTheFirstWinOfTheRateLevelOnly) {
    // Overrides the 99 of SetUp, and has to be in place before the win, so that winning the first
    // song brings the prompt.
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
    // WaitFor wants the win screen on top, so a second rate prompt above it would keep this wait
    // from succeeding.
    ASSERT_TRUE(WaitFor<WinView>()) << "the level was won before: no prompt";
}

// Signed in with a scripted provider over the embedded cloud: the score of a win goes up to
// the song's board, which the win screen then shows with the player's row highlighted.
class SignedInResultFlowTest : public ResultFlowTest {
protected:
    void BindRecord() override {
        using namespace Orvane::Accounts;
        engine::online::CloudSettings settings;
        settings.dataFolder = data->path();
        cloud = std::make_unique<engine::online::Cloud>(settings);
        AccountManager* am = AccountManager::Create();
        // A bare pointer: the fixture keeps ownership, so the cloud has to outlive its use by the
        // account manager.
        am->SetCloud(cloud.get());
        auto impl = std::make_unique<AccountManagerAndroidImpl>();
        // Taken before impl is moved into Init. Moving a unique_ptr leaves the object where it is,
        // so the pointer still reaches it.
        AccountManagerAndroidImpl* android = impl.get();
        engine::RoutineHandle init =
            am->StartRoutine(am->Init(std::move(impl), std::make_unique<FirebaseUserDatabase<UserData>>()));
        // Init is a routine and needs frames to finish; the provider is asked for after that.
        ASSERT_TRUE(RunUntil([&] { return !init.IsRunning(); }));
        // The provider is made by Init.
        ASSERT_NE(android->GoogleProvider(), nullptr);
        android->GoogleProvider()->ScriptSuccess("ann", "Ann");
        // Stays 0 until one of the three callbacks fires. Their different values let the test tell
        // the first, success, from the other two.
        int outcome = 0;
        am->Login(
            AccountManager::SignInState::GOOGLE, false, [&] { outcome = 1; }, [&] { outcome = 2; },
            [&] { outcome = 3; });
        ASSERT_TRUE(RunUntil([&] { return outcome != 0; }));
        ASSERT_EQ(outcome, 1);
        ASSERT_TRUE(am->HasLoggedIn());
    }
    // The order matters: the ticks need the platform, so they come before the base class takes the
    // game down.
    void TearDown() override {
        // Answers still on their way from the cloud's worker reach the main thread first.
        for (int i = 0; i < 5; i++) platform->Tick();
        HeadlessGameTest::TearDown();
        // Reset last, so the cloud is still there while the base class tears down.
        cloud.reset();
    }
    std::unique_ptr<engine::online::Cloud> cloud;
};

TEST_F(SignedInResultFlowTest, TheScoreOfAWinGoesUpToTheSongsBoard) {
    ASSERT_NO_FATAL_FAILURE(Play());
    ASSERT_NO_FATAL_FAILURE(WinByTheSkip());
    ASSERT_TRUE(WaitFor<WinView>());
    WinView* win = Top<WinView>();
    EXPECT_TRUE(win->HasLeaderboard());
    win->OnGainNormalCoin();
    // Taking the coins starts the upload. This is an ASSERT because the check on the held-back
    // song means something just while the upload is under way.
    ASSERT_EQ(win->GetScoreStatus(), WinView::ScoreStatus::UPLOAD_SCORE);
    // Asks for the next song in the middle of the upload. No frame runs before IsLoadRunning is
    // read, so the upload cannot have ended in between.
    win->Select("demo_song_2", BeatmapDifficulty::NORMAL, false);
    EXPECT_FALSE(game->IsLoadRunning()) << "the next song waits for the upload";
    // The board's rows are read after FINISH, when the answer has come back.
    ASSERT_TRUE(RunUntil([&] { return win->GetScoreStatus() == WinView::ScoreStatus::FINISH; }));
    LeaderboardEntry* first = win->leaderboard->GetEntries().at(0).Get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->nameText->text(), "Ann");
    EXPECT_EQ(first->scoreText->text(), std::to_string(win->GetScore()));
    EXPECT_TRUE(first->IsHighlighted());
    // The second row exists with an empty name: a board with one player leaves it blank rather
    // than leaving it out.
    EXPECT_EQ(win->leaderboard->GetEntries().at(1)->nameText->text(), "") << "nobody else is on the board";
}

}  // namespace
