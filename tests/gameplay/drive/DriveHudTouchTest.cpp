// Steering under the shipped HUD: a demo song played by the flow controller with the shipped
// view manager, HUD and event system, and fingers through the input system. The HUD's buttons
// keep their touches; everywhere else a drag steers.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "flow/Game.h"
#include "gameplay/drive/DriveLevel.h"
#include "screens/hud/HUDView.h"
#include "shell/views/UIManager.h"
#include "support/HeadlessGame.h"

namespace {

using DriveGame::DriveLevel;
using P = engine::TouchPhase;

class DriveHudTouchTest : public testsupport::HeadlessGameTest {
protected:
    DriveHudTouchTest() : HeadlessGameTest("drive-hud-touch") {}
    void SetUp() override {
        HeadlessGameTest::SetUp();
        MakeFlow({{"demo_song_1", "demo_song_1"}}, true);
    }
    void Touch(P phase, engine::Vec2 at) {
        platform->input().InjectTouch(0, phase, at);
        platform->Tick();
    }

    DriveLevel* level = nullptr;
};

TEST_F(DriveHudTouchTest, DragsOnTheRoadSteerAndThePauseButtonKeepsItsPress) {
    app->GenerateLevelList({"demo_song_1"});
    ASSERT_TRUE(game->BeginLevel(nullptr));
    ASSERT_TRUE(RunUntil([&] { return game->GetState() == Game::State::RUN && !game->IsLoadRunning(); }));
    auto* hud = dynamic_cast<HUDView*>(game->GetHUD());
    ASSERT_NE(hud, nullptr);
    level = dynamic_cast<DriveLevel*>(game->GetLevel());
    ASSERT_NE(level, nullptr);
    UIManager* views = UIManager::Instance();
    ASSERT_NE(views, nullptr);
    auto fade = views->StartRoutine(views->FadeOutOverlay());  // as the game's start does
    ASSERT_TRUE(RunUntil([&] { return !fade.IsRunning(); }));
    const double start = engine::Time::timeAsDouble();
    ASSERT_TRUE(RunUntil([&] { return engine::Time::timeAsDouble() - start > 0.5; }));

    // A drag of a tenth of the width, low on the screen where the road is.
    const float w = level->GetScreenWidth();
    const float h = static_cast<float>(platform->input().screenHeight());
    const float x0 = level->GetCarX();
    Touch(P::Began, {w * 0.5f, h * 0.25f});
    Touch(P::Moved, {w * 0.6f, h * 0.25f});
    EXPECT_TRUE(level->GetSteeringIntent().held);
    EXPECT_NEAR(level->GetSteeringIntent().targetX, x0 + 0.1f * DriveLevel::TOUCH_SENSITIVITY, 1e-3f);
    Touch(P::Ended, {w * 0.6f, h * 0.25f});
    EXPECT_FALSE(level->GetSteeringIntent().held);

    // A press on the pause button, wobbling on it, steers nothing and pauses the level.
    engine::Button* pause = hud->pauseButton.Get();
    ASSERT_NE(pause, nullptr);
    engine::Vec3 c[4];
    pause->GetComponent<engine::RectTransform>()->GetWorldCorners(c);
    const engine::Vec2 at{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
    const float targetBefore = level->GetSteeringIntent().targetX;
    Touch(P::Began, at);
    Touch(P::Moved, at + engine::Vec2{3, 0});
    EXPECT_FALSE(level->GetSteeringIntent().held);
    EXPECT_FLOAT_EQ(level->GetSteeringIntent().targetX, targetBefore);
    Touch(P::Ended, at + engine::Vec2{3, 0});
    EXPECT_TRUE(RunUntil([&] { return level->IsPausing(); }, 5));
}

}  // namespace
