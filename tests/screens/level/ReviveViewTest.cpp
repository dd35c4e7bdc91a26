// The revive offer pushed from its shipped template: the countdown on real time, the
// decision taken once, and nothing before the level links itself.
#include <algorithm>
#include <string>

#include "LevelScreenRig.h"
#include "engine/core/Time.h"
#include "flow/Game.h"
#include "flow/GameApplication.h"
#include "screens/level/ReviveView.h"

namespace leveltest {
namespace {

// Pushes the revive offer over the rig's level, and leaves linking the level to each test because
// some check what happens without it.
class ReviveViewTest : public LevelScreenTest {
protected:
    // A failed push is recorded but doesn't stop the test, so callers assert on the pointer before
    // using it.
    ReviveView* Push() {
        auto* v = dynamic_cast<ReviveView*>(PushNow("UI/Views/Revive"));
        EXPECT_NE(v, nullptr);
        return v;
    }
    bool Shown() const { return manager->GetActiveView<ReviveView>(UILayer::FOREGROUND) != nullptr; }
    // Counts 60 frames to the second, rounded to the nearest frame: 1 second is 60 ticks and 1.1
    // seconds are 66.
    void Seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5); i++) Tick();
    }
};

TEST_F(ReviveViewTest, TheCountdownTicksEachSecondOnRealTimeAndRunsOutIntoALoss) {
    ReviveView* v = Push();
    ASSERT_NE(v, nullptr);
    ASSERT_NE(v->countdownText.Get(), nullptr);
    EXPECT_EQ(v->countdownText->text(), "5");
    // Showing the first number already counts as one run of the countdown.
    EXPECT_EQ(v->GetRunCount(), 1);
    v->LinkLevel(*level);
    engine::Time::SetTimeScale(0);  // the game is paused under the offer
    // Each second lowers the number and raises the run count by one: 4 goes with 2 runs, and 1
    // goes with 5.
    for (int second = 4; second >= 1; second--) {
        Seconds(1);
        EXPECT_EQ(v->countdownText->text(), std::to_string(second));
        EXPECT_EQ(v->GetRunCount(), 6 - second);
    }
    EXPECT_EQ(level->failed, 0);
    // Slightly more than a second, so that the end at five seconds is surely passed despite
    // rounding to frames.
    Seconds(1.1);
    EXPECT_EQ(v->GetRunCount(), 6) << "the tick at 0 as the offer runs out";
    EXPECT_TRUE(v->HasEnded());
    EXPECT_EQ(level->failed, 1);
    EXPECT_EQ(level->revived, 0);
    v->OnReviveClick();
    EXPECT_EQ(level->failed + level->revived, 1) << "a press after the end decides nothing";
    RunUntilReady();
    EXPECT_FALSE(Shown());
}

TEST_F(ReviveViewTest, BeforeTheLevelLinksItselfTheOfferStaysPending) {
    ReviveView* v = Push();
    ASSERT_NE(v, nullptr);
    // Six seconds are longer than the whole countdown of five, yet neither the time nor the three
    // buttons may decide anything before a level is linked.
    Seconds(6);
    v->OnReviveClick();
    v->OnCloseClick();
    v->OnBackClick();
    EXPECT_FALSE(v->HasEnded());
    EXPECT_FLOAT_EQ(v->GetActiveTime(), 5);
    EXPECT_TRUE(Shown());
    v->LinkLevel(*level);
    v->OnCloseClick();
    EXPECT_EQ(level->failed, 1);
}

TEST_F(ReviveViewTest, ReviveNeedsAWatchedVideoAndEveryRefusalLosesTheLevel) {
    // Each row gives the state before the press and the one answer the level must get: revived or
    // failed, not both.
    struct Case {
        const char* what;
        bool withFlow, debug, videoReady;
        int revived, failed;
    } cases[] = {
        {"no flow controller", false, false, false, 0, 1},
        {"no video ready", true, false, false, 0, 1},
        {"a ready video that fails to play", true, false, true, 0, 1},
        {"the debug mode, which skips the video", true, true, false, 1, 0},
    };
    for (const Case& c : cases) {
        Game* game = nullptr;
        if (c.withFlow) {
            // The first case needs the flow controller to be absent, so it is created per case and
            // not in the fixture.
            game = engine::Object::Create("Game")->AddComponent<Game>();
            GameApplication* app = GameApplication::Create();
            if (c.debug) app->EnableDebugMode();
            // Reports a video as loaded although none can be played here, so the press gets past
            // the readiness check and fails at playing.
            if (c.videoReady) game->OnRewardedVideoLoaded(true);
        }
        // All cases share one level, so its counts start again from zero.
        level->revived = level->failed = 0;
        ReviveView* v = Push();
        ASSERT_NE(v, nullptr) << c.what;
        v->LinkLevel(*level);
        v->OnReviveClick();
        EXPECT_EQ(level->revived, c.revived) << c.what;
        EXPECT_EQ(level->failed, c.failed) << c.what;
        RunUntilReady();
        EXPECT_FALSE(Shown()) << c.what;
        // The next case must not find this one's flow controller or debug mode. Destroyed objects
        // go at the end of the frame, hence the tick after both.
        if (game) engine::Object::Destroy(game->gameObject());
        if (GameApplication* app = GameApplication::Instance()) engine::Object::Destroy(app->gameObject());
        Tick();
    }
}

TEST_F(ReviveViewTest, CloseLosesAndBackLeavesForTheSongList) {
    ReviveView* v = Push();
    ASSERT_NE(v, nullptr);
    v->LinkLevel(*level);
    v->OnBackClick();
    // Back has already decided, so the close that follows must not add a loss.
    v->OnCloseClick();
    EXPECT_EQ(level->failed, 0);
    EXPECT_NE(std::find(host.calls.begin(), host.calls.end(), "BackToPlaylist"), host.calls.end());
    RunUntilReady();
    EXPECT_FALSE(Shown());
}

}  // namespace
}  // namespace leveltest
