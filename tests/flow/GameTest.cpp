// The flow controller: pause counting, result state, level variables, callback lists,
// reward-video and interstitial wrappers, menu music and the trip back to the song list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "gameplay/sample/Level.h"
#include "screens/hud/HUDView.h"
#include "services/ads/MopubMediation.h"
#include "services/analytics/TrackingManager.h"
#include "flow/GameApplication.h"
#include "support/FlowRig.h"
#include "support/FrameRunner.h"
#include "flow/Game.h"
#include "shell/sound/SoundSystem.h"

using flowtest::FlowRig;

namespace {

// Runs the flow controller in a small world, moving it with state changes and frames and reading
// the results from the time scale, the HUD, the sound sources and the tracking queue. Application,
// mediator, HUD and sound system are made only where a test needs them, since the controller must
// also work without them. The music tests extend the fixture with a catalogue of songs and wait
// for loads over several frames. Counting events by name in the queue shows whether something was
// reported once, twice or not at all.
int CountEvents(const std::string& name) {
    int n = 0;
    for (auto& e : Orvane::SDK::TrackingManager::Instance()->GetQueue())
        if (e.eventName == name) n++;
    return n;
}

class GameTest : public FlowRig {
protected:
    void SetUp() override {
        FlowRig::SetUp();
        game = Make<Game>("Game");
    }
    // A sound system whose 2D effect sources play the clips of a table of 8.
    SoundSystem* MakeSoundSystem() {
        SoundSystem* s = Make<SoundSystem>("SoundSystem");
        s->SFXPlayerPreb = engine::Resources::Load<engine::Template>("Templates/SfxPlayer");
        // Each clip is an object of its own, so a playing source can be traced back to its sound.
        // The table has 8 entries because a SoundIDs value is used as the index.
        for (int i = 0; i < 8; ++i) s->clips.push_back(flowtest::ConstantClip(4800, 0.1f * (i + 1)));
        return s;
    }
    // Counts sources that are playing right now, so a sound started twice shows as 2. The id must
    // be below the size of the clip table.
    int PlayingSourcesWith(SoundSystem* s, SoundIDs id) {
        int n = 0;
        for (engine::AudioSource* src : s->GetComponentsInChildren<engine::AudioSource>())
            if (src->clip == s->clips[static_cast<size_t>(id)] && src->isPlaying()) n++;
        return n;
    }
    Game* game = nullptr;
};

// The pauses are counted, and the time scale leaves 0 only when the count is back at 0.
TEST_F(GameTest, NestedPausesNeedAsManyResumesAndNeverGoBelowZero) {
    game->PauseGame();
    game->PauseGame();
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    game->ResumeGame();
    EXPECT_TRUE(game->IsPaused());
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    game->ResumeGame();
    EXPECT_FALSE(game->IsPaused());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    // If the count could fall to -1 here, the pause that follows would only bring it to 0 and time
    // would run on.
    game->ResumeGame();  // unmatched
    EXPECT_EQ(game->GetPauseCount(), 0);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    game->PauseGame();  // one pause is enough again
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
}

// A speed set during a pause is remembered and not applied. The last resume must use that 2.0,
// neither the 0.5 from before the pause nor a plain 1.
TEST_F(GameTest, GameSpeedSetWhilePausedTakesEffectAtTheFinalResume) {
    game->SetGameSpeed(0.5f);
    EXPECT_EQ(engine::Time::timeScale(), 0.5f);
    game->PauseGame();
    game->PauseGame();
    game->SetGameSpeed(2.0f);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    game->ResumeGame();
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    game->ResumeGame();
    EXPECT_EQ(engine::Time::timeScale(), 2.0f);
}

TEST_F(GameTest, ResultIsAnnouncedOnceAndTheHudIconEndsTheRound) {
    SoundSystem* sound = MakeSoundSystem();
    GameApplication* app = Make<GameApplication>("App");
    // The list makes this a campaign round: it gives the event its number, and it is why a win
    // later stays in RESULT.
    app->GenerateLevelList({"Alpha", "Beta"});
    app->BeginLevel();
    app->SetActiveDifficulty(BeatmapDifficulty::HARD);
    HUDView* hud = Make<HUDView>("HUD");
    // The HUD has to be known before the result, because the result icon is shown on it.
    game->OnHUDLoaded(hud);
    ASSERT_EQ(game->GetHUD(), hud);

    game->SetState(Game::State::RUN);
    // The argument is what ShowsInterstitial returns later; it does not say whether the round was
    // won.
    game->SetWin(false);
    game->SetState(Game::State::RESULT);  // the second time in a row changes nothing
    EXPECT_EQ(game->GetState(), Game::State::RESULT);
    // One source and one event after two moves to RESULT: entering the state does the announcing,
    // and entering it again must not repeat it.
    EXPECT_EQ(PlayingSourcesWith(sound, SoundIDs::WIN), 1);
    ASSERT_EQ(CountEvents("completed_level_1"), 1);
    // Alpha is first in the list, hence the 1 in the event's name; the value joins song and
    // difficulty with a bar.
    EXPECT_EQ(Orvane::SDK::TrackingManager::Instance()->GetQueue().back().value, "Alpha|hard");
    EXPECT_FALSE(game->ShowsInterstitial());
    EXPECT_TRUE(hud->IsResultIconShown());
    EXPECT_TRUE(hud->ResultIsWin());

    // With a campaign list a win waits in RESULT for the win screen.
    hud->OnEndResultIcon();
    EXPECT_EQ(game->GetState(), Game::State::RESULT);

    // A loss plays LOSE and reports nothing; SetLose outside RUN is ignored.
    game->SetLose();
    // The state is already RESULT, so a late loss cannot overturn the win. Only after the return
    // to RUN does SetLose count.
    EXPECT_EQ(game->GetState(), Game::State::RESULT);
    game->SetState(Game::State::RUN);
    game->SetLose();
    EXPECT_EQ(PlayingSourcesWith(sound, SoundIDs::LOSE), 1);
    EXPECT_EQ(CountEvents("completed_level_1"), 1);
    EXPECT_FALSE(hud->ResultIsWin());
}

// No HUD means no icon whose end could be waited for; the result must still be reached, and
// without touching the missing HUD.
TEST_F(GameTest, WithoutHudTheRoundEndsAtOnce) {
    game->SetState(Game::State::RUN);
    game->SetWin(true);
    EXPECT_EQ(game->GetState(), Game::State::RESULT);
    EXPECT_TRUE(game->HasWon());
    EXPECT_TRUE(game->ShowsInterstitial());
}

TEST_F(GameTest, LevelVariables) {
    // Setting a name again replaces its value, so the 3 below is the only one left.
    game->SetLevelVariable("tries", 2);
    game->SetLevelVariable("tries", 3);
    game->SetLevelVariable("name", std::string("x"));
    EXPECT_EQ(game->GetLevelIntVariable("tries", -1), 3);
    EXPECT_EQ(game->GetLevelIntVariable("missing", -1), -1);
    EXPECT_EQ(game->GetLevelVariable("missing"), nullptr);
    // The fallback covers a value of another type as well as a missing name, so callers of the
    // integer form cannot tell the two apart.
    EXPECT_EQ(game->GetLevelIntVariable("name", -1), -1);  // not a whole number
    game->ClearLevelVariables();
    EXPECT_EQ(game->GetLevelVariable("tries"), nullptr);
}

TEST_F(GameTest, CallbackListsRunInOrderAndUnregisterTheLastEqualEntry) {
    std::vector<std::string> calls;
    int a = 0, b = 0;
    // Lambdas cannot be compared, so entries are removed by key. The two integers only lend their
    // addresses; a key is equal when its parts are.
    engine::CallbackKey keyA{&a, {1, 0}}, keyB{&b, {2, 0}};
    game->RegisterCoinChangedCallback([&] { calls.push_back("a1"); }, keyA);
    game->RegisterCoinChangedCallback([&] { calls.push_back("b"); }, keyB);
    game->RegisterCoinChangedCallback([&] { calls.push_back("a2"); }, keyA);
    // The list is a1, b, a2, and a1 and a2 share a key. Only the last match goes, so one call
    // takes back one registration and the older a1 stays.
    game->UnregisterCoinChangedCallback(keyA);
    game->NotifyCoinChanged();
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b"}));

    // A HUD's skip check is called while it is registered and only then.
    calls.clear();
    game->RegisterRewardedAdStatusCallback([&] { calls.push_back("status"); }, keyA);
    game->CheckRewardedAds();
    game->UnregisterRewardedAdStatusCallback(keyA);
    // The second check comes after the key was removed; a single "status" shows that the entry is
    // really gone.
    game->CheckRewardedAds();
    EXPECT_EQ(calls, (std::vector<std::string>{"status"}));
}

// Reward videos and interstitials by who can answer: no application object (a level scene
// run on its own), the debug mode, no mediator, a mediator with no video ready.
TEST_F(GameTest, RewardedVideoAndInterstitialWrappers) {
    struct Case {
        const char* what;
        bool app, debug, mediator;
        bool available, succeeds;
    };
    const Case cases[] = {
        {"no application object", false, false, false, true, true},
        {"debug mode", true, true, true, true, true},
        {"no mediator", true, false, false, false, false},
        {"mediator without a video", true, false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a world without the application or mediator of the case before, and
        // SetUp also makes a new game.
        TearDown();
        SetUp();
        if (c.app) {
            GameApplication* app = Make<GameApplication>("App");
            if (c.debug) app->EnableDebugMode();
        }
        if (c.mediator) Make<MopubMediation>("Ads");
        int listeners = 0;
        int key = 0;
        game->RegisterRewardedAdStatusCallback([&] { listeners++; }, engine::CallbackKey{&key, {0, 0}});
        // The check comes before availability is read: the game keeps the answer as a flag and
        // tells the listeners.
        game->CheckRewardedAds();
        EXPECT_EQ(game->HasRewardedAds(), c.available);
        int success = 0, failure = 0, finished = 0;
        game->ShowRewardedVideo([&] { success++; }, [&] { failure++; });
        // Exactly one of the two callbacks runs, and within the call, as no frame passes before
        // the counts are read.
        EXPECT_EQ(success, c.succeeds ? 1 : 0);
        EXPECT_EQ(failure, c.succeeds ? 0 : 1);
        EXPECT_EQ(listeners, 2);  // the check, and again after the video
        game->ShowInterstitial([&] { finished++; });
        // The finish callback runs once in all four cases, shown or not, so a flow that waits for
        // it goes on.
        EXPECT_EQ(finished, 1);
    }
}

TEST_F(GameTest, RewardedVideoAvailabilityFollowsTheMediator) {
    Make<GameApplication>("App");
    MopubMediation* ads = Make<MopubMediation>("Ads");
    game->RegisterRewardedAds();
    // Registering twice must leave one callback, otherwise each availability change would reach
    // the listeners twice.
    game->RegisterRewardedAds();
    EXPECT_EQ(ads->RewardedLoadedCallbackCount(), 1u);
    int listeners = 0, key = 0;
    game->RegisterRewardedAdStatusCallback([&] { listeners++; }, engine::CallbackKey{&key, {0, 0}});
    ads->TriggerRewardedLoadedCallback(true);
    EXPECT_TRUE(game->HasRewardedAds());
    EXPECT_EQ(listeners, 1);
    game->UnregisterRewardedAds();
    // The game is no longer listening, so this false does not arrive and the flag keeps the last
    // answer it was given.
    ads->TriggerRewardedLoadedCallback(false);
    EXPECT_TRUE(game->HasRewardedAds());
    EXPECT_EQ(ads->RewardedLoadedCallbackCount(), 0u);
}

TEST_F(GameTest, DebugModeShowsTheDebugButtonOnTheHud) {
    GameApplication* app = Make<GameApplication>("App");
    // Connects the two objects, since this HUD is loaded before the debug mode starts and has to
    // change while it is shown. The HUD further down covers the opposite order.
    app->SetGame(game);
    HUDView* hud = Make<HUDView>("HUD");
    game->OnHUDLoaded(hud);
    EXPECT_FALSE(hud->IsDebugButtonShown());
    app->EnableDebugMode();
    EXPECT_TRUE(hud->IsDebugButtonShown());
    game->OnHUDUnloaded();
    EXPECT_EQ(game->GetHUD(), nullptr);
    HUDView* later = Make<HUDView>("HUD2");
    game->OnHUDLoaded(later);  // a HUD made in debug mode shows it at once
    EXPECT_TRUE(later->IsDebugButtonShown());
}

TEST_F(GameTest, ShowHudWithoutViewManagerOnlyLogs) {
    engine::LogCapture log;
    // With nobody to open the view, the game names it in the log and carries on with no HUD; this
    // is not counted as an error.
    game->ShowHUD();
    EXPECT_EQ(game->GetHUD(), nullptr);
    EXPECT_TRUE(log.Contains("UI/Views/HUD"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

// ---------------------------------------------------------------- menu music

class GameMusicTest : public GameTest {
protected:
    // The base part runs first because the music source is made as a child of the game's object.
    // It must not play by itself, or a playing source would prove nothing about the controller.
    void SetUp() override {
        GameTest::SetUp();
        source = engine::Object::Create("Music", game->gameObject())->AddComponent<engine::AudioSource>();
        source->playOnAwake = false;
        game->backgroundMusicSource = source;
        app = Make<GameApplication>("App");
        AddSong("SongA", DataLocation::LOCAL_STREAMING, "Songs/song_a.bundle");
        AddSong("SongB", DataLocation::LOCAL_STREAMING, "Songs/song_b.bundle");
        AddSong("Broken", DataLocation::LOCAL_STREAMING, "Songs/missing.bundle");
    }
    void AddSong(const std::string& name, DataLocation where, const std::string& path) {
        SongData s;
        s.name = name;
        // The size before adding gives the ids 0, 1, 2 in the order of the calls, so they stay
        // unique.
        s.id = static_cast<int>(catalogue.songs.Size());
        s.dataPath = {where, path};
        ASSERT_TRUE(catalogue.songs.Add(s, nullptr));
        // The fixture keeps the full catalogue and hands it over again after each song, so earlier
        // songs remain known.
        app->SetCatalogue(catalogue);
    }
    // A load needs frames to get on, so this steps the world until the loading flag drops and
    // fails the test if it does not. It also returns when a load ends without new music.
    void WaitForLoad() {
        ASSERT_TRUE(testsupport::RunFramesUntil([this] { Frame(); },
                                                [this] { return !game->IsLoadingBackgroundMusic(); }));
    }
    engine::AudioSource* source = nullptr;
    GameApplication* app = nullptr;
    Catalogue catalogue;
};

TEST_F(GameMusicTest, MusicLoadedFromTheSongBundleAndRequestsDuringALoadIgnored) {
    game->SetBackgroundMusicClip("SongA", true);
    ASSERT_TRUE(game->IsLoadingBackgroundMusic());
    game->SetBackgroundMusicClip("SongB", true);  // ignored, not queued
    // A clip handed over directly needs no load, yet it is turned away too while one is running.
    // It has 100 samples against the 4800 checked below, so the two cannot be confused.
    game->SetBackgroundMusicClip("Direct", flowtest::ConstantClip(100, 1.0f), true);
    WaitForLoad();
    EXPECT_EQ(game->GetBackgroundMusicName(), "SongA");
    ASSERT_NE(game->GetBackgroundMusicClip(), nullptr);
    EXPECT_EQ(game->GetBackgroundMusicClip()->Samples(), 4800);
    EXPECT_EQ(source->clip, game->GetBackgroundMusicClip());
    EXPECT_TRUE(source->isPlaying());
    // A queued request would start only after the first load, so some more frames are needed
    // before it can be ruled out.
    Frame(10);
    EXPECT_EQ(game->GetBackgroundMusicName(), "SongA");  // nothing was queued

    // The current music again: nothing happens.
    game->SetBackgroundMusicClip("SongA", true);
    EXPECT_FALSE(game->IsLoadingBackgroundMusic());

    // A song that is unknown or whose bundle does not open leaves the music as it was.
    for (const char* name : {"Unknown", "Broken"}) {
        // The failed load still has to end and clear the loading flag, or each later request would
        // be ignored as one made during a load.
        game->SetBackgroundMusicClip(name, true);
        WaitForLoad();
        EXPECT_EQ(game->GetBackgroundMusicName(), "SongA") << name;
    }

    // The false does not ask for silence; it only means that this call does not start the music.
    // While music plays, the new song takes over playing.
    game->SetBackgroundMusicClip("SongB", false);
    WaitForLoad();
    EXPECT_EQ(game->GetBackgroundMusicName(), "SongB");
    EXPECT_TRUE(source->isPlaying());  // the music was meant to play and still is
    game->StopBackgroundMusicClip();
    EXPECT_FALSE(source->isPlaying());
    // The same false after a stop: the clip is exchanged, but the source stays silent until it is
    // told to play.
    game->SetBackgroundMusicClip("Direct", flowtest::ConstantClip(100, 1.0f), false);
    EXPECT_FALSE(source->isPlaying());
    game->PlayBackgroundMusicClip(0);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(GameMusicTest, SongBundlePathByLocation) {
    BundleManifest manifest;
    // One item is on the device under a local name, the other still has a web address as its place
    // and so no file to open yet.
    manifest.items = {{"remote", "h", "cached"}, {"pending", "h", "https://example.invalid/pending"}};
    app->LoadSongBundleManifest(manifest);
    struct Case {
        const char* name;
        DataLocation where;
        const char* path;
        std::string expected;
    };
    const Case cases[] = {
        {"Local", DataLocation::LOCAL_STREAMING, "Songs/song_a.bundle",
         engine::Folders::StreamingAssets() + "/Songs/song_a.bundle"},
        {"Remote", DataLocation::REMOTE, "", dir + "/remote"},
        {"Pending", DataLocation::REMOTE, "", ""},
        {"Resource", DataLocation::LOCAL_RESOURCE, "Songs/x", ""},
        {"Unknown", DataLocation::UNKNOWN, "Songs/x", ""},
        {"Escaping", DataLocation::LOCAL_STREAMING, "../../etc/passwd", ""},
    };
    for (const Case& c : cases) {
        SongData s;
        s.name = c.name;
        s.dataPath = {c.where, c.path};
        EXPECT_EQ(game->GetSongBundlePath(s), c.expected) << c.name;
    }
}

// ---------------------------------------------------------------- back to the song list

TEST_F(GameTest, BackToPlaylistTearsTheLevelDownAndEndsInTheSelection) {
    engine::Scene* scene = world->CreateScene("Level1");
    // The level sits in a scene of its own, which is what allows that scene to be unloaded as a
    // whole.
    Sample::Level* level = Make<Sample::Level>("Level", scene);
    level->totalTime = 100;
    game->SetLevelVariable("x", 1);
    game->InitLevel(level, false);
    game->SetState(Game::State::RUN);
    Frame();
    // The plain pointer must not be used once the scene is gone. The reference turns false when
    // its object is destroyed and can still be asked.
    engine::Ref<Sample::Level> ref(level);
    game->BackToPlaylist();
    // These three hold as soon as the call returns: level and variables are dropped first, so
    // nothing steps a level that is about to go. The scene itself takes some frames more.
    EXPECT_EQ(game->GetState(), Game::State::LOADING);
    EXPECT_EQ(game->GetLevel(), nullptr);
    EXPECT_EQ(game->GetLevelVariable("x"), nullptr);
    Frame(5);
    EXPECT_EQ(game->GetState(), Game::State::SELECT_LEVEL);
    EXPECT_EQ(world->GetSceneByName("Level1"), nullptr);
    EXPECT_FALSE(ref);
}

TEST_F(GameTest, BackToPlaylistNeverUnloadsTheFlowControllersOwnScene) {
    // Unloading the level's scene would destroy the game along with it, in the middle of its own
    // way back. The scene is kept, one error is logged and the selection is still reached.
    Sample::Level* level = Make<Sample::Level>("Level");  // in the game's own scene
    level->totalTime = 100;
    game->InitLevel(level, false);
    game->SetState(Game::State::RUN);
    engine::LogCapture log;
    game->BackToPlaylist();
    Frame(5);
    EXPECT_EQ(game->GetState(), Game::State::SELECT_LEVEL);
    EXPECT_NE(Game::Instance(), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
}

TEST_F(GameTest, InitLevelReportsTheAttemptAndTheFlowDrivesTheLevel) {
    GameApplication* app = Make<GameApplication>("App");
    app->GenerateLevelList({"Alpha", "Beta"});
    // Index 1 is Beta, the second in the list, which gives the 2 in both event names.
    app->SetSoloLevelId(1);
    engine::Scene* scene = world->CreateScene("Beta");
    Sample::Level* level = Make<Sample::Level>("Level", scene);
    // Frames last 0.01 s, so 0.05 s lets the level run through the first three RUN frames and end
    // within the next three.
    level->totalTime = 0.05f;
    game->InitLevel(level, false);
    EXPECT_EQ(CountEvents("level_attempts_2"), 1);
    EXPECT_EQ(game->GetDeltaTime(), 0.0f);
    Frame(3);  // not RUN yet: the level is not stepped
    // InitLevel alone does not start the clock; the three frames before RUN must not be counted in
    // the level's time.
    EXPECT_EQ(level->GetTimer(), 0.0f);
    game->SetState(Game::State::RUN);
    Frame(3);
    // Three frames of 0.01 s each, and nothing from the waiting before.
    EXPECT_NEAR(level->GetTimer(), 0.03f, 1e-5f);
    EXPECT_NEAR(game->GetDeltaTime(), 0.01f, 1e-6f);
    Frame(3);
    // The level reaches its end at 0.05 s, within the second three frames, and the game itself
    // turns that into a win; the test never calls SetWin.
    EXPECT_EQ(game->GetState(), Game::State::RESULT);  // waits for the win screen
    EXPECT_TRUE(game->HasWon());
    EXPECT_EQ(CountEvents("completed_level_2"), 1);
}

}  // namespace
