// The music level: the song clock against the audio output, pauses, the drift window,
// spawning, events and tempo, scoring, results, effects, and a start without a readable
// beatmap.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/LocalRecord.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "flow/Game.h"
#include "flow/GameApplication.h"
#include "gameplay/music/Level.h"
#include "gameplay/music/LevelBeatItem.h"
#include "screens/hud/HUDView.h"
#include "services/analytics/TrackingManager.h"
#include "shell/sound/SoundSystem.h"
#include "support/FlowRig.h"

using flowtest::kRate;
using Music::HitResult;

namespace {

// A music level that spawns each note lookAhead seconds before its time, can crash as the
// driving level does (the clock stands still while crashed), and records its events.
class TestMusicLevel : public Music::Level {
    DG_COMPONENT("FlowTest.MusicLevel")
public:
    double lookAhead = 0.5;
    bool crashed = false;
    std::vector<std::pair<int, double>> spawned;  // note index, clock when spawned
    std::vector<std::pair<std::string, int64_t>> events;
    std::vector<std::string> touches;

    bool CanPlay() const override { return Level::CanPlay() && !crashed; }
    bool SpawnHitObject(int index) override {
        if (map.hitObjects[index].Time / 1000.0 > currentTrackTime + lookAhead) return false;
        spawned.emplace_back(index, currentTrackTime);
        return true;
    }
    void ProcessEvent(const Music::EventData& data, int64_t timeOffset) override {
        events.emplace_back(data.Name, timeOffset);
    }
    void OnTouchDown(engine::Vec2 p, float dt) override {
        Level::OnTouchDown(p, dt);
        touches.push_back("down " + std::to_string(static_cast<int>(p.x)));
    }
    void OnTouchDrag(engine::Vec2 p, float) override {
        touches.push_back("drag " + std::to_string(static_cast<int>(p.x)));
    }
    void OnTouchUp(engine::Vec2 p, float) override {
        touches.push_back("up " + std::to_string(static_cast<int>(p.x)));
    }
    Music::HitObject& Note(int i) { return map.hitObjects[static_cast<size_t>(i)]; }
    void Crash() {
        crashed = true;
        PauseMusic();
    }
    void EndRevive() {
        crashed = false;
        ResumeMusic();
    }
};

DG_REGISTER_COMPONENT(TestMusicLevel)

const char* kSimpleMap =
    "[General]\nLeadInTime=0\n[Beats]\n0,120\n[Notes]\n60000,point,1,0\n[Tracks]\nRoadA,1\n";

std::string WithLeadIn(int ms) {
    return "[General]\nLeadInTime=" + std::to_string(ms) +
           "\n[Beats]\n0,120\n[Notes]\n60000,point,1,0\n[Tracks]\nRoadA,1\n";
}

class MusicLevelTest : public flowtest::FlowRig {
protected:
    void SetUp() override {
        FlowRig::SetUp();
        game = Make<Game>("Game");
        app = Make<GameApplication>("App");
        app->GenerateLevelList({"Song"});
        app->BeginLevel();
        Frame();  // from here on the audio clock runs one step ahead of the frame clock
    }
    TestMusicLevel* MakeLevel(const std::string* text, std::shared_ptr<engine::AudioClip> clip) {
        scene = world->CreateScene("Song");
        engine::Object* o = engine::Object::Create("Level", scene);
        level = o->AddComponent<TestMusicLevel>();
        source = engine::Object::Create("Music", o)->AddComponent<engine::AudioSource>();
        source->playOnAwake = false;
        level->musicSource = source;
        level->musicClip = std::move(clip);
        if (text) {
            level->beatmap = std::make_shared<engine::TextAsset>();
            level->beatmap->text = *text;
        }
        return level;
    }
    TestMusicLevel* MakeLevel(const std::string& text, std::shared_ptr<engine::AudioClip> clip) {
        return MakeLevel(&text, std::move(clip));
    }
    // What the level loader does: initialise, RUN, one step with no time.
    void Start() {
        game->InitLevel(level, false);
        game->SetState(Game::State::RUN);
        level->UpdateLevel(0);
    }
    int64_t Now() const { return device->Frames(); }
    // The clip frame the player hears now, and the one the song clock claims.
    long HeardClipFrame() const { return flowtest::RampFrame(Heard(Now())); }
    long ClockClipFrame() const { return std::lround(level->GetTrackTime() * kRate); }

    Game* game = nullptr;
    GameApplication* app = nullptr;
    engine::Scene* scene = nullptr;
    TestMusicLevel* level = nullptr;
    engine::AudioSource* source = nullptr;
};

// ---------------------------------------------------------------- the clock

TEST_F(MusicLevelTest, SongStartsAfterTheLeadInAndTheClockFollowsWhatIsHeard) {
    MakeLevel(WithLeadIn(2000), flowtest::RampClip(10 * kRate));
    Frame(7);
    const int64_t begin = Now();
    Start();
    EXPECT_NEAR(level->GetTrackTime(), -3.0, 1e-9);  // lead-in 2 s + 1 s
    Seconds(3.5);
    const int64_t songStart = begin + 3 * kRate;
    EXPECT_EQ(Heard(songStart - 1), 0.0f);
    EXPECT_EQ(flowtest::RampFrame(Heard(songStart + 100)), 100);
    EXPECT_NEAR(level->GetTrackTime(), 0.5, 1e-9);
    EXPECT_EQ(ClockClipFrame(), HeardClipFrame());
}

TEST_F(MusicLevelTest, ConfiguredAndPlayerOffsetsShiftTheClock) {
    SoundSystem* sound = Make<SoundSystem>("SoundSystem");
    Frame();  // the sound system reads its settings
    sound->OnAudioOffsetChange(50);
    app->AudioOffset = 30;
    MakeLevel(kSimpleMap, flowtest::RampClip(10 * kRate));
    Start();
    EXPECT_NEAR(level->GetTrackTime(), -1.08, 1e-6);
    Seconds(2);
    EXPECT_NEAR(level->GetTrackTime(), level->GetAudioTime() - 0.08, 1e-6);

    // The player changes the offset while paused; it counts from the resume on.
    level->Pause(false);
    sound->OnAudioOffsetChange(-20);
    Frame(10);
    level->Unpause(true);
    Frame();
    EXPECT_NEAR(level->GetTrackTime(), level->GetAudioTime() - 0.01, 1e-6);
}

// A crash holds the song; the pause screen opened and closed meanwhile must neither start
// the song again before the revive nor leave the clock off by the time it was open.
TEST_F(MusicLevelTest, PauseDuringTheCrashKeepsTheSongAndTheClockInStep) {
    MakeLevel(kSimpleMap, flowtest::RampClip(20 * kRate));
    Start();
    Seconds(2);
    ASSERT_EQ(ClockClipFrame(), HeardClipFrame());
    const double atCrash = level->GetTrackTime();

    level->Crash();
    Seconds(0.5);
    level->Pause(false);
    Seconds(0.3);
    level->Unpause(true);
    Seconds(0.4);
    EXPECT_FALSE(source->isPlaying());  // still held by the crash
    EXPECT_EQ(Heard(Now()), 0.0f);
    EXPECT_DOUBLE_EQ(level->GetTrackTime(), atCrash);

    level->EndRevive();
    Frame();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(level->GetTrackTime(), atCrash + 0.01, 1e-9);
    Seconds(1);
    EXPECT_EQ(ClockClipFrame(), HeardClipFrame());
    EXPECT_EQ(level->GetMusicPauseCount(), 0);

    // And the other way round: the crash comes while the pause screen is open.
    level->Pause(false);
    level->Crash();
    Seconds(0.2);
    level->EndRevive();
    Seconds(0.2);
    EXPECT_FALSE(source->isPlaying());
    level->Unpause(true);
    Seconds(1);
    EXPECT_EQ(ClockClipFrame(), HeardClipFrame());
}

TEST_F(MusicLevelTest, PauseBeforeTheSongBeganStartsItAgainFromItsBeginning) {
    MakeLevel(WithLeadIn(2000), flowtest::RampClip(10 * kRate));
    Start();
    Seconds(1);
    EXPECT_NEAR(level->GetTrackTime(), -2.0, 1e-9);
    level->Pause(false);
    EXPECT_FALSE(source->isPlaying());  // the scheduled start was dropped
    Seconds(5);
    EXPECT_EQ(Heard(Now()), 0.0f);
    level->Unpause(true);
    Frame();
    const int64_t replay = Now();
    EXPECT_NEAR(level->GetTrackTime(), -1.0, 1e-9);
    Seconds(1.5);
    EXPECT_EQ(Heard(replay + kRate - 1), 0.0f);
    EXPECT_EQ(flowtest::RampFrame(Heard(replay + kRate + 10)), 10);
    EXPECT_EQ(ClockClipFrame(), HeardClipFrame());
}

TEST_F(MusicLevelTest, AudioAheadBeyondATenthResynchronisesAudioBehindNever) {
    MakeLevel(kSimpleMap, flowtest::RampClip(30 * kRate));
    Start();
    Seconds(2);
    // The output runs 0.13 s ahead of the real-time estimate from now on: the mean over the
    // 60 slots passes 0.1 with the 47th sample.
    device->AdvanceSeconds(0.13);
    for (int n = 1; n <= 46; ++n) {
        Frame();
        const double expected = level->GetAudioTime() - 0.13 + 0.13 * n / 60.0;
        ASSERT_NEAR(level->GetTrackTime(), expected, 1e-9) << "frame " << n;
    }
    Frame();
    EXPECT_NEAR(level->GetTrackTime(), level->GetAudioTime(), 1e-9);
    Frame();
    EXPECT_NEAR(level->GetTrackTime(), level->GetAudioTime(), 1e-9);

    // The output falls 0.5 s behind: the clock follows the estimate plus the mean, which
    // takes 60 frames to reach -0.5, and never snaps.
    clock->Advance(0.5);
    for (int n = 1; n <= 90; ++n) {
        Frame();
        const double expected = level->GetAudioTime() + 0.5 - 0.5 * std::min(n, 60) / 60.0;
        ASSERT_NEAR(level->GetTrackTime(), expected, 1e-9) << "frame " << n;
    }
}

TEST_F(MusicLevelTest, WithoutAClipTheLevelPlaysSilentlyOnGameTime) {
    MakeLevel(kSimpleMap, nullptr);
    Frame();
    Start();
    EXPECT_FALSE(level->HasMusic());
    EXPECT_NEAR(level->GetTrackTime(), -1.0, 1e-9);
    Seconds(1.5);
    EXPECT_NEAR(level->GetTrackTime(), 0.5, 1e-6);
    game->PauseGame();  // game time stands still
    Seconds(1);
    EXPECT_NEAR(level->GetTrackTime(), 0.5, 1e-6);
    EXPECT_FALSE(source->isPlaying());
}

// ---------------------------------------------------------------- walking the map

TEST_F(MusicLevelTest, NotesAndEventsComeDueInOrderAndTheMapEndsInAWin) {
    const std::string text =
        "[General]\nLeadInTime=0\n[Beats]\n0,120\n1000,60\n"
        "[Notes]\n0,point,0,0\n500,line,1,1\n700,line,1,1,end\n1000,obstacle,2,0\n1500,point,0,0\n"
        "[Events]\n250,checkpoint\n1200,set_color,dusk\n[Tracks]\nRoadA,1\n";
    MakeLevel(text, flowtest::RampClip(20 * kRate));
    Start();
    level->Note(2).SetActive(false);  // taken into the hold line of note 1
    EXPECT_EQ(level->GetBeatLength(), 500.0);

    Seconds(0.45);  // clock -0.55: nothing due yet
    EXPECT_TRUE(level->spawned.empty());
    Seconds(0.1);  // -0.45: the note at 0 ms, half a second ahead
    ASSERT_EQ(level->spawned.size(), 1u);
    EXPECT_EQ(level->spawned[0].first, 0);
    EXPECT_NEAR(level->spawned[0].second, -0.5, 0.011);

    Seconds(1.5);  // clock 1.05
    std::vector<int> order;
    for (auto& s : level->spawned) order.push_back(s.first);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 3, 4}));  // the inactive note is passed over
    ASSERT_EQ(level->events.size(), 1u);
    EXPECT_EQ(level->events[0].first, "checkpoint");
    EXPECT_GE(level->events[0].second, 0);
    EXPECT_LT(level->events[0].second, 10);
    EXPECT_EQ(level->GetBeatLength(), 1000.0);  // the tempo point at 1000 ms is in force
    EXPECT_EQ(level->GetBPM(), 60.0);
    EXPECT_FALSE(level->HasEnded());

    Seconds(0.2);  // the last event: the map is used up
    EXPECT_TRUE(level->HasEnded());
    EXPECT_TRUE(app->PlayedLevel());
    EXPECT_EQ(level->GetBPM(), 0.0);
    Seconds(3.9);
    EXPECT_EQ(game->GetState(), Game::State::RUN);  // the song plays on for the fade-out
    EXPECT_TRUE(source->isPlaying());
    Seconds(0.2);
    EXPECT_TRUE(game->HasWon());
    EXPECT_NE(game->GetState(), Game::State::RUN);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_NEAR(level->GetMusicStopTime(), 5.2, 0.05);
}

TEST_F(MusicLevelTest, TheFirstTouchGivesDownDragAndUp) {
    engine::InputSystem input;
    input.Attach(*world);
    MakeLevel(kSimpleMap, nullptr);
    Start();
    using P = engine::TouchPhase;
    input.InjectTouch(0, P::Began, {10, 5});
    Frame();
    input.InjectTouch(1, P::Began, {99, 5});  // a second finger does not steer
    input.InjectTouch(0, P::Moved, {30, 5});
    Frame();
    Frame();  // held still
    input.InjectTouch(0, P::Ended, {30, 5});
    Frame(2);
    EXPECT_EQ(level->touches, (std::vector<std::string>{"down 10", "drag 30", "drag 30", "up 30"}));

    // While paused the level does not read touches.
    level->touches.clear();
    input.InjectTouch(1, P::Ended, {99, 5});
    level->Pause(false);
    input.InjectTouch(2, P::Began, {50, 5});
    Frame(2);
    EXPECT_TRUE(level->touches.empty());
    input.Detach();
}

// The interface keeps its touches: one that begins on a button never steers (and still presses
// the button), a drag from the road onto the button lets go there, and one elsewhere steers.
TEST_F(MusicLevelTest, TouchesOnTheInterfaceDoNotSteer) {
    using P = engine::TouchPhase;
    struct Step {
        P phase;
        engine::Vec2 at;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::vector<std::string> touches;
        int clicks;
    };
    const engine::Vec2 onButton{470, 880}, road{100, 300};
    const Case cases[] = {
        {"begins on the button",
         {{P::Began, onButton}, {P::Stationary, onButton}, {P::Moved, {200, 300}}, {P::Ended, {200, 300}}},
         {},
         0},
        {"tapped on the button", {{P::Began, onButton}, {P::Ended, onButton}}, {}, 1},
        {"dragged from the road onto the button",
         {{P::Began, road}, {P::Moved, {150, 300}}, {P::Moved, onButton}, {P::Moved, road}, {P::Ended, road}},
         {"down 100", "drag 150", "up 470"},
         0},
        {"on the road",
         {{P::Began, road}, {P::Moved, {300, 300}}, {P::Ended, {300, 300}}},
         {"down 100", "drag 300", "up 300"},
         0},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        engine::InputSystem input;
        input.Attach(*world);
        Make<engine::EventSystem>("EventSystem");
        engine::Object* canvas = engine::Object::Create("Canvas");
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>();
        engine::Object* pause = engine::Object::Create("Pause", canvas);
        auto* rect = pause->AddComponent<engine::RectTransform>();
        rect->SetSizeDelta({100, 100});
        rect->SetAnchoredPosition(onButton - engine::Vec2{270, 480});  // from the screen's centre
        pause->AddComponent<engine::UIImage>();
        int clicks = 0;
        pause->AddComponent<engine::Button>()->onClick.Add([&] { clicks++; });
        MakeLevel(kSimpleMap, nullptr);
        Start();
        for (const Step& s : c.steps) {
            if (s.phase != P::Stationary) input.InjectTouch(0, s.phase, s.at);
            Frame();
        }
        Frame();
        EXPECT_EQ(level->touches, c.touches) << c.what;
        EXPECT_EQ(clicks, c.clicks) << c.what;
        input.Detach();
    }
}

TEST_F(MusicLevelTest, BeatItemsAnimateInStepWithTheBeat) {
    MakeLevel(kSimpleMap, nullptr);  // 120 bpm: a beat every 500 ms
    engine::Object* o = engine::Object::Create("Pulse", scene);
    o->SetActive(false);
    auto* animator = o->AddComponent<engine::Animator>();
    animator->SetController(engine::Resources::Load<engine::AnimatorController>("Animators/Beat"));
    auto* beat = o->AddComponent<Music::LevelBeatItem>();
    beat->beatMultiplier = 2;
    o->SetActive(true);
    Start();
    ASSERT_EQ(level->GetLevelItems().size(), 1u);
    Seconds(1.37);  // clock 0.37 s: 0.74 beats, 1.48 at double speed
    EXPECT_NEAR(level->GetTrackTime(), 0.37, 1e-4);
    EXPECT_NEAR(animator->GetFloat("PlaybackTime"), 0.48f, 1e-3f);
    EXPECT_NEAR(level->GetBeatNormalizedTime(1), 0.74, 1e-3);
}

// ---------------------------------------------------------------- scoring

class MusicScoringTest : public MusicLevelTest {
protected:
    void SetUp() override {
        MusicLevelTest::SetUp();
        hud = Make<HUDView>("HUD");
        game->OnHUDLoaded(hud);
        MakeLevel(kSimpleMap, nullptr);
        level->multiplierTargets = {10, 20, 30};
        Start();
        note = &level->Note(0);
    }
    HUDView* hud = nullptr;
    const Music::HitObject* note = nullptr;
};

TEST_F(MusicScoringTest, MultiplierFollowsTheComboThresholdsAndNeverPassesTheirCount) {
    EXPECT_EQ(hud->GetLevel(), level);
    EXPECT_EQ(hud->MultiplierDigits(), (std::vector<int>{1, 10}));
    struct Step {
        int hits;
        int multiplier;
        int score;  // after these hits
    };
    // 100 a hit, times the multiplier in force before the hit.
    const Step steps[] = {{9, 1, 900},  {1, 2, 1000},  {9, 2, 2800},
                          {1, 3, 3000}, {20, 3, 9000}, {40, 3, 21000}};
    for (const Step& s : steps) {
        for (int i = 0; i < s.hits; ++i) level->RecordHit(100, note, HitResult::Good, true);
        EXPECT_EQ(level->GetMultiplier(), s.multiplier) << "combo " << level->GetCombo();
        EXPECT_EQ(level->GetScore(), s.score) << "combo " << level->GetCombo();
    }
    EXPECT_EQ(hud->Score(), 21000);
    EXPECT_EQ(hud->ComboDigits(), (std::vector<int>{0, 8, 10}));
    EXPECT_TRUE(hud->ComboAnimated());

    level->RecordHit(100, note, HitResult::None, true);  // a miss
    EXPECT_EQ(level->GetMultiplier(), 1);
    EXPECT_EQ(level->GetCombo(), 0);
    EXPECT_EQ(level->GetMaxCombo(), 80);
    EXPECT_EQ(hud->MultiplierDigits(), (std::vector<int>{1, 10}));
    EXPECT_FALSE(hud->MultiplierAnimated());  // a drop is shown without animation
    EXPECT_TRUE(hud->ComboDigits().empty());
}

TEST_F(MusicScoringTest, BadBreaksTheComboOnlyWhereTheTargetCountsForIt) {
    level->RecordHit(100, note, HitResult::Good, true);
    level->RecordHit(100, note, HitResult::Normal, true);
    EXPECT_EQ(hud->LastHitEntry(), 1);

    level->RecordHit(100, note, HitResult::Bad, false);  // neither shown nor counted
    EXPECT_EQ(hud->LastHitEntry(), 1);
    EXPECT_EQ(level->GetCombo(), 2);
    EXPECT_EQ(level->GetTotalTargetCount(), 2);

    level->RecordHit(100, note, HitResult::Bad, true);  // no score, but the combo breaks
    EXPECT_EQ(hud->LastHitEntry(), 2);
    EXPECT_EQ(level->GetScore(), 200);
    EXPECT_EQ(level->GetCombo(), 0);
    EXPECT_EQ(level->GetMissTargetCount(), 1);

    level->RecordHit(50, nullptr, HitResult::Good, true);  // without a note: score only
    EXPECT_EQ(level->GetScore(), 250);
    EXPECT_EQ(level->GetCombo(), 0);
    EXPECT_EQ(level->GetTotalTargetCount(), 3);
}

TEST_F(MusicScoringTest, GradeAndAccuracy) {
    struct Case {
        int hits, total;
        Music::Level::Grade grade;
        int accuracy;
    };
    using G = Music::Level::Grade;
    const Case cases[] = {{0, 0, G::SS, 0},   {20, 20, G::SS, 100}, {24, 25, G::S, 96},
                          {19, 20, G::A, 95}, {91, 100, G::A, 91},  {18, 20, G::B, 90},
                          {15, 20, G::C, 75}, {14, 20, G::D, 70},   {0, 3, G::D, 0}};
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        for (int i = 0; i < c.hits; ++i) level->RecordHit(10, note, HitResult::Good, true);
        for (int i = c.hits; i < c.total; ++i) level->RecordHit(10, note, HitResult::None, true);
        EXPECT_EQ(level->GetGrade(), c.grade) << c.hits << "/" << c.total;
        EXPECT_EQ(level->GetAccuracyPercentage(), c.accuracy) << c.hits << "/" << c.total;
    }
}

TEST_F(MusicScoringTest, CheckpointCoinsGoToTheApplicationAndTheHud) {
    Catalogue rules;
    rules.gameParams.checkpointCoin = 7;
    testsupport::BindLocalRecord();  // the balance lives in the player's record
    app->SetCatalogue(rules);
    int changes = 0, key = 0;
    game->RegisterCoinChangedCallback([&] { changes++; }, engine::CallbackKey{&key, {0, 0}});
    level->HitCheckpoint();
    EXPECT_EQ(app->GetCoinAmount(), 7);
    EXPECT_EQ(hud->LastCoinAdd(), 7);
    EXPECT_EQ(changes, 1);
}

TEST_F(MusicScoringTest, TheFirstTouchHidesTheTutorialHand) {
    EXPECT_TRUE(hud->IsHandShown());
    level->OnTouchDown({1, 1}, 0.01f);
    EXPECT_FALSE(hud->IsHandShown());
    hud->ShowHand();
    level->OnTouchDown({1, 1}, 0.01f);
    EXPECT_TRUE(hud->IsHandShown());
    level->EndLevel(false);
    EXPECT_EQ(hud->GetLevel(), nullptr);
}

// ---------------------------------------------------------------- results

TEST_F(MusicLevelTest, ACrashWithoutReviveLosesUnlessPausedOrEnded) {
    MakeLevel(kSimpleMap, flowtest::RampClip(10 * kRate));
    Start();
    Seconds(0.5);
    level->Pause(false);
    level->CheckRevive(nullptr);
    EXPECT_EQ(game->GetState(), Game::State::RUN);
    level->Unpause(true);
    level->CheckRevive(nullptr);
    EXPECT_FALSE(game->HasWon());
    EXPECT_EQ(game->GetState(), Game::State::LOADING);  // a loss reloads the level
    int completed = 0;
    for (auto& e : Orvane::SDK::TrackingManager::Instance()->GetQueue())
        if (e.eventName.rfind("completed_level", 0) == 0) completed++;
    EXPECT_EQ(completed, 0);
}

TEST_F(MusicLevelTest, ForceWinUnpausesEndsAndWinsAtOnce) {
    MakeLevel(kSimpleMap, flowtest::RampClip(10 * kRate));
    Start();
    level->Pause(false);
    EXPECT_TRUE(game->IsPaused());
    level->NotifyForceWin(false);
    EXPECT_FALSE(game->IsPaused());
    EXPECT_TRUE(level->HasEnded());
    EXPECT_TRUE(game->HasWon());
    EXPECT_FALSE(game->ShowsInterstitial());
    level->Pause(false);  // ended: no more pauses
    EXPECT_FALSE(level->IsPausing());
}

TEST_F(MusicLevelTest, EndingWhilePausedResumesTheFlowControllerOnce) {
    MakeLevel(kSimpleMap, flowtest::RampClip(10 * kRate));
    Start();
    game->PauseGame();  // someone else's pause
    level->Pause(false);
    EXPECT_EQ(game->GetPauseCount(), 2);
    level->EndLevel(false);
    EXPECT_EQ(game->GetPauseCount(), 1);
}

// A start without a readable beatmap goes back to the song list once; it neither loses
// (which would reload the same level behind an interstitial, again and again) nor plays.
TEST_F(MusicLevelTest, UnreadableBeatmapGoesBackToTheSongListOnce) {
    const std::string garbage = "[Notes]\n12,sometimes,1,0\n";
    const std::string noNotes = "[General]\nLeadInTime=0\n[Beats]\n0,120\n[Tracks]\nRoadA,1\n";
    const std::string* texts[] = {nullptr, &garbage, &noNotes};
    for (const std::string* text : texts) {
        SCOPED_TRACE(text ? *text : "no text");
        TearDown();
        SetUp();
        MakeLevel(text, flowtest::RampClip(10 * kRate));
        engine::LogCapture log;
        Start();
        bool sawResult = false;
        for (int i = 0; i < 300; ++i) {
            Frame();
            sawResult |= game->GetState() == Game::State::RESULT;
        }
        EXPECT_FALSE(sawResult);
        EXPECT_FALSE(game->HasWon());
        EXPECT_EQ(game->GetState(), Game::State::SELECT_LEVEL);
        EXPECT_EQ(game->GetLevel(), nullptr);
        EXPECT_EQ(world->GetSceneByName("Song"), nullptr);
        size_t back = 0;
        for (auto& line : log.Lines())
            if (line.text.find("back to the song list") != std::string::npos) back++;
        EXPECT_EQ(back, 1u);
        EXPECT_EQ(device->Captured().size(), static_cast<size_t>(Rendered() * 2));
        for (int64_t f = 0; f < Rendered(); ++f) ASSERT_EQ(Heard(f), 0.0f) << "frame " << f;
    }
}

// ---------------------------------------------------------------- effects

TEST_F(MusicLevelTest, EffectsPlayOneOfTheirVariantsAtTheEffectVolume) {
    SoundSystem* sound = Make<SoundSystem>("SoundSystem");
    Frame();
    sound->OnSFXVolumeChange(0.5f, true);
    MakeLevel(kSimpleMap, nullptr);
    level->soundEffectItems = {{"hit", flowtest::ConstantClip(4800, 0.5f)},
                               {"hit", flowtest::ConstantClip(4800, 0.5f)}};
    Start();
    level->PlaySFX("");
    level->PlaySFX("unknown");
    Frame(2);
    EXPECT_EQ(Heard(Now()), 0.0f);
    level->PlaySFX("hit");
    Frame(2);
    EXPECT_FLOAT_EQ(Heard(Now()), 0.25f);
    level->EndLevel(false);  // the player is shut down with its voices
    Frame(2);
    EXPECT_EQ(Heard(Now()), 0.0f);
}

}  // namespace
