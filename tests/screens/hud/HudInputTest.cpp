// The HUD's buttons through the real input path: a demo song played by the flow controller
// with the shipped view manager and HUD, and mouse events as SDL hands them to the game.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "flow/Game.h"
#include "flow/GameApplication.h"
#include "gameplay/music/Level.h"
#include "screens/hud/HUDView.h"
#include "shell/binding/Context.h"
#include "shell/views/UIManager.h"
#include "support/HeadlessGame.h"

namespace {

class HudInputTest : public testsupport::HeadlessGameTest {
protected:
    HudInputTest() : HeadlessGameTest("hud-input") {}
    void SetUp() override {
        HeadlessGameTest::SetUp();
        MakeFlow({{"demo_song_1", "demo_song_1"}}, true);
    }

    // The centre of a laid-out element in input pixels (origin bottom-left).
    static engine::Vec2 Centre(const engine::RectTransform& rt) {
        engine::Vec3 c[4];
        rt.GetWorldCorners(c);
        return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
    }

    // A left click as SDL reports it: window units, origin top-left.
    void Mouse(Uint32 type, engine::Vec2 at) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = 0;
        e.button.x = static_cast<int>(at.x);
        e.button.y = platform->input().screenHeight() - static_cast<int>(at.y);
        platform->input().ProcessEvent(e);
    }

    // The demo song running, its HUD up and the load's overlay gone.
    void StartPlaying();

    Music::Level* level = nullptr;
};

TEST_F(HudInputTest, TheFlowControllerMakesTheEventSystemTheScenesLack) {
    EXPECT_EQ(engine::FindObjectsOfType<engine::EventSystem>(true).size(), 1u);
    // A second flow controller finds the first one's and makes none.
    engine::Object::Create("Game2", platform->world().persistentScene())->AddComponent<Game>();
    EXPECT_EQ(engine::FindObjectsOfType<engine::EventSystem>(true).size(), 1u);
}

TEST_F(HudInputTest, AClickOnThePauseButtonPausesTheLevel) {
    ASSERT_NO_FATAL_FAILURE(StartPlaying());
    auto* hud = dynamic_cast<HUDView*>(game->GetHUD());
    engine::Button* button = hud->pauseButton.Get();
    ASSERT_NE(button, nullptr);
    auto* rt = button->GetComponent<engine::RectTransform>();
    ASSERT_NE(rt, nullptr);

    const engine::Vec2 at = Centre(*rt);
    Mouse(SDL_MOUSEBUTTONDOWN, at);
    platform->Tick();
    Mouse(SDL_MOUSEBUTTONUP, at);
    ASSERT_TRUE(RunUntil([&] { return level->IsPausing(); }, 5));
    EXPECT_TRUE(game->IsPaused());
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_EQ(game->GetState(), Game::State::RUN);

    // The player's own pause outlasts the window going away and coming back.
    platform->world().SendApplicationPause(true);
    platform->Tick();
    platform->world().SendApplicationPause(false);
    platform->Tick();
    EXPECT_TRUE(level->IsPausing());
    EXPECT_TRUE(game->IsPaused());
}

void HudInputTest::StartPlaying() {
    app->GenerateLevelList({"demo_song_1"});
    ASSERT_TRUE(game->BeginLevel(nullptr));
    ASSERT_TRUE(RunUntil([&] { return game->GetState() == Game::State::RUN && !game->IsLoadRunning(); }));
    ASSERT_NE(dynamic_cast<HUDView*>(game->GetHUD()), nullptr);
    level = dynamic_cast<Music::Level*>(game->GetLevel());
    ASSERT_NE(level, nullptr);
    // As the game's start does: the overlay that hid the load goes once the level runs.
    UIManager* views = UIManager::Instance();
    ASSERT_NE(views, nullptr);
    auto fade = views->StartRoutine(views->FadeOutOverlay());
    ASSERT_TRUE(RunUntil([&] { return !fade.IsRunning(); }));
    // Some frames of play first: the button is laid out and the level runs.
    const double start = engine::Time::timeAsDouble();
    ASSERT_TRUE(RunUntil([&] { return engine::Time::timeAsDouble() - start > 0.5; }));
    ASSERT_FALSE(level->IsPausing());
}

}  // namespace
