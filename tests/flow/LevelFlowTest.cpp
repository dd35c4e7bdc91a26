// One level through the flow controller, headless: a demo song loaded from its bundle and
// scene, driven to a win by the steering bot, the result, a retry that keeps the level
// variables and the loaded song, a loss that reloads the level, and the way back to the
// playlist; also levels that cannot load, and a solo song outside the campaign list.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "flow/Catalogue.h"
#include "flow/Game.h"
#include "flow/GameApplication.h"
#include "gameplay/drive/DriveLevel.h"
#include "gameplay/drive/play/SteeringBot.h"
#include "shell/binding/Context.h"
#include "support/FrameRunner.h"
#include "support/HeadlessGame.h"

namespace {

using DriveGame::DriveLevel;

// A whole song played headless: tens of thousands of frames on a busy machine.
constexpr double kSongSeconds = 90;

class LevelFlowTest : public testsupport::HeadlessGameTest {
protected:
    LevelFlowTest() : HeadlessGameTest("level-flow") {}
    void SetUp() override {
        HeadlessGameTest::SetUp();
        MakeFlow({{"demo_song_1", "demo_song_1"},
                  {"demo_song_2", "demo_song_2"},
                  {"no_scene", "no_such_scene"},
                  {"no_level", "Smoke"}});
    }
    // Frames until the condition holds, at most `frames`: for what the flow does at once,
    // with nothing loading meanwhile.
    bool WithinFrames(int frames, const std::function<bool()>& done) {
        for (int i = 0; i < frames && !done(); ++i) platform->Tick();
        return done();
    }
    DriveLevel* Level() const { return dynamic_cast<DriveLevel*>(game->GetLevel()); }
    int ScenesNamed(const std::string& name) const {
        int n = 0;
        for (const auto& sc : platform->world().scenes()) n += sc->name() == name;
        return n;
    }
    bool SceneLoaded(const std::string& name) const {
        return platform->world().GetSceneByName(name) != nullptr;
    }
};

TEST_F(LevelFlowTest, ADemoSongIsWonRetriedLostAndLeft) {
    app->GenerateLevelList({"demo_song_1", "demo_song_2"});
    ASSERT_TRUE(game->BeginLevel(nullptr));
    ASSERT_TRUE(RunUntilState(Game::State::RUN));
    DriveLevel* first = Level();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->HasStarted());
    EXPECT_TRUE(first->musicClip);
    ASSERT_TRUE(first->beatmap);
    EXPECT_EQ(platform->world().activeScene(), first->gameObject()->scene());
    EXPECT_EQ(game->GetBackgroundMusicName(), "demo_song_1");
    const ContextObject lvlId = Context::Root->GetData("lvl_id");
    ASSERT_NE(lvlId.AsInt(), nullptr);
    EXPECT_EQ(*lvlId.AsInt(), 1);
    const auto clip = first->musicClip;
    const engine::Ref<DriveLevel> firstRef(first);
    const auto chart = first->beatmap;

    engine::Object::Create("Bot", first->gameObject()->scene())
        ->AddComponent<DriveGame::SteeringBot>()
        ->SetLevel(first);
    // The result comes within the song and a minute of track time; the whole song is many
    // frames, so the wall-time bound is that of a long wait.
    const double lastTrackTime = first->GetEndTrackTime() + 60;
    ASSERT_TRUE(RunUntil(
        [&] { return game->GetState() != Game::State::RUN || first->GetTrackTime() > lastTrackTime; },
        kSongSeconds));
    ASSERT_EQ(game->GetState(), Game::State::RESULT) << "no result by track time " << first->GetTrackTime();
    EXPECT_TRUE(game->HasWon());

    // Retry: the same song, its loaded music and chart, the level variables kept.
    game->SetLevelVariable("tries", 2);
    game->ResetLevel(true);
    ASSERT_TRUE(RunUntilState(Game::State::RUN));
    DriveLevel* second = Level();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(firstRef.Get(), nullptr) << "the old level was not torn down";
    EXPECT_EQ(second->musicClip, clip);
    const engine::Ref<DriveLevel> secondRef(second);
    EXPECT_EQ(second->beatmap, chart);
    EXPECT_EQ(game->GetLevelIntVariable("tries", 0), 2);
    EXPECT_EQ(ScenesNamed("demo_song_1"), 1) << "the old level scene was not unloaded";

    // A loss reloads the level.
    game->SetLose();
    ASSERT_TRUE(WithinFrames(10, [&] { return game->GetState() != Game::State::RESULT; }));
    ASSERT_TRUE(RunUntilState(Game::State::RUN));
    EXPECT_EQ(secondRef.Get(), nullptr);
    EXPECT_NE(Level(), nullptr);
    EXPECT_EQ(game->GetLevelIntVariable("tries", 0), 2);

    game->BackToPlaylist();
    ASSERT_TRUE(RunUntilState(Game::State::SELECT_LEVEL));
    EXPECT_EQ(game->GetLevel(), nullptr);
    EXPECT_FALSE(SceneLoaded("demo_song_1"));
    EXPECT_EQ(game->GetLevelVariable("tries"), nullptr);
}

TEST_F(LevelFlowTest, ALevelThatCannotLoadGoesBackToThePlaylist) {
    for (const char* name : {"no_scene", "no_level", "unknown_song"}) {
        engine::LogCapture log;
        game->BeginLevel(name, nullptr);
        ASSERT_TRUE(RunUntilState(Game::State::SELECT_LEVEL)) << name;
        EXPECT_EQ(game->GetLevel(), nullptr) << name;
        EXPECT_TRUE(log.Contains("cannot load")) << name;
        EXPECT_FALSE(SceneLoaded("Smoke")) << name;
    }
}

TEST_F(LevelFlowTest, ASoloSongOutsideTheCampaignKeepsItsOwnIdentity) {
    app->GenerateLevelList({"demo_song_1"});
    game->BeginLevel("demo_song_2", nullptr);
    const ContextObject lvlId = Context::Root->GetData("lvl_id");
    ASSERT_NE(lvlId.AsInt(), nullptr);
    EXPECT_EQ(*lvlId.AsInt(), 0);
    ASSERT_TRUE(RunUntilState(Game::State::RUN));
    EXPECT_EQ(app->GetLevelName(), "demo_song_2");
    EXPECT_TRUE(SceneLoaded("demo_song_2"));
    game->SetLose();
    ASSERT_TRUE(WithinFrames(10, [&] { return game->GetState() != Game::State::RESULT; }));
    ASSERT_TRUE(RunUntilState(Game::State::RUN));
    EXPECT_TRUE(SceneLoaded("demo_song_2"));
    EXPECT_FALSE(SceneLoaded("demo_song_1"));
    EXPECT_EQ(app->GetLevelName(), "demo_song_2");
}

// Requests made while a load or the way back runs, at different stages of it (the frame
// counts only choose the stage): a load asked for meanwhile is ignored, never more than one
// level scene is loaded, and after a way back none is.
TEST_F(LevelFlowTest, RequestsDuringALoadLeaveAtMostOneLevelSceneAndNoneAfterABack) {
    app->GenerateLevelList({"demo_song_1", "demo_song_2"});
    auto levelScenes = [&] { return ScenesNamed("demo_song_1") + ScenesNamed("demo_song_2"); };
    int most = 0;
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            platform->Tick();
            most = std::max(most, levelScenes());
        }
    };
    for (int stage : {0, 1, 2, 3, 5, 8, 13, 21, 34}) {
        most = 0;
        {
            engine::LogCapture log;
            ASSERT_TRUE(game->BeginLevel(nullptr));
            frames(stage);
            // Asked while the load runs, the request is ignored; asked once the level runs (a
            // fast load), it loads the other song.
            const bool loading = game->IsLoadRunning();
            game->BeginLevel("demo_song_2", nullptr);
            EXPECT_TRUE(loading ? log.Contains("is ignored") : game->IsLoadRunning()) << stage;
            frames(stage);
            game->ResetLevel(true);
            frames(stage);
            game->BackToPlaylist(nullptr);
            ASSERT_TRUE(RunUntilState(Game::State::SELECT_LEVEL)) << stage;
            frames(3);
        }
        EXPECT_LE(most, 1) << stage;
        EXPECT_EQ(levelScenes(), 0) << stage;
        EXPECT_EQ(game->GetLevel(), nullptr) << stage;
    }
    // And once the way back has ended, a new request loads again.
    ASSERT_TRUE(game->BeginLevel(nullptr));
    ASSERT_TRUE(RunUntilState(Game::State::RUN));
    EXPECT_EQ(levelScenes(), 1);
}

}  // namespace
