// The win screen pushed from its shipped template with a level whose counts are set: the
// result texts, the best score, the coin choice taken once, and the one resume of the flow
// controller when it goes.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Object.h"
#include "flow/Catalogue.h"
#include "flow/Game.h"
#include "flow/GameApplication.h"
#include "gameplay/music/Level.h"
#include "screens/result/WinView.h"
#include "shell/binding/Context.h"
#include "support/LocalRecord.h"
#include "support/TempDataFolder.h"
#include "support/ViewTestSupport.h"

namespace {

// A level as it stands when it is won, its counts given.
class WonLevel : public Music::Level {
    // The name this component goes by in the engine, completed by the registration at the end of
    // the file.
    DG_COMPONENT("TestWonLevel")
public:
    // Writes the level's counters directly, with no song played. The total is derived so that it
    // agrees with the other two: 17 hits and 2 misses make 19 targets.
    void Set(int s, int hits, int misses, int best) {
        score = s;
        hitTargetCount = hits;
        missTargetCount = misses;
        totalTargetCount = hits + misses;
        maxCombo = best;
    }
};

// Builds a flow controller and application with two free songs, song1 being the current level and
// song2 the next, and a level object whose counts each test sets.
class WinViewTest : public viewtest::ViewsTest {
protected:
    void SetUp() override {
        ViewsTest::SetUp();
        // The data folder is made before anything that could store to it, and TearDown removes it
        // last.
        data.emplace("win-view");
        Context::Init();
        game = engine::Object::Create("Game")->AddComponent<Game>();
        app = GameApplication::Create();
        app->InitContext();
        app->LoadLanguage("EN");
        // The local record is bound before the user data is set up over it.
        testsupport::BindLocalRecord();
        app->SetupUserData();
        Catalogue c;
        std::string error;
        for (int i = 1; i <= 2; i++) {
            SongData s;
            s.id = i;
            s.name = "song" + std::to_string(i);
            s.songName = "Song " + std::to_string(i);
            s.price.type = PriceType::FREE;
            s.difficulties = {BeatmapDifficulty::NORMAL};
            ASSERT_TRUE(c.songs.Add(s, &error)) << error;
        }
        // A win pays 20 coins, or 20 x 3 = 60 with the video.
        c.gameParams.levelCoin = 20;
        c.gameParams.levelVideoCoinMultiplier = 3;
        app->SetCatalogue(std::move(c));
        app->GenerateLevelList({"song1", "song2"});
        // Makes song1, the first of the list, the current level. Tests that change the list call
        // this again.
        app->BeginLevel();
        level = engine::Object::Create("Level")->AddComponent<WonLevel>();
    }
    // The views go first, so that their unloading still finds the data folder.
    void TearDown() override {
        ViewsTest::TearDown();
        data.reset();
    }
    // Initialises the view from the level right after the push, so a test has to set the level's
    // counts before calling this.
    WinView* Push() {
        auto* v = dynamic_cast<WinView*>(PushNow("UI/Views/Win"));
        EXPECT_NE(v, nullptr);
        if (v) v->Init(level, true);
        return v;
    }
    // A text missing from the template gives a readable mismatch in the test's output, not a null
    // access.
    static std::string Text(const engine::Ref<engine::Text>& t) { return t ? t->text() : "<none>"; }

    std::optional<testsupport::TempDataFolder> data;
    Game* game = nullptr;
    GameApplication* app = nullptr;
    WonLevel* level = nullptr;
};

TEST_F(WinViewTest, TheResultIsShownAsWholeNumbersWithTheirSigns) {
    level->Set(1234, 17, 2, 12);
    WinView* v = Push();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(Text(v->nameText), "Song 1");
    EXPECT_EQ(v->GetScore(), 1234);
    // 17 hits of 19 targets are 89.47 percent, shown without the fraction.
    EXPECT_EQ(Text(v->accuracyText), "89%");
    EXPECT_EQ(Text(v->hitCountText), "17x");
    EXPECT_EQ(Text(v->missCountText), "2x");
    EXPECT_EQ(Text(v->maxComboText), "12x");
    EXPECT_EQ(Text(v->gradeText), "B");
    EXPECT_EQ(WinView::GetGradeText(Music::Level::Grade::SS), "SS");
    // A value outside the grades must give an empty text.
    EXPECT_EQ(WinView::GetGradeText(static_cast<Music::Level::Grade>(9)), "");
}

TEST_F(WinViewTest, TheBestScoreIsKeptAndAZeroBestIsNotShown) {
    // A single missed target gives a score of zero, which must not appear as a best score.
    level->Set(0, 0, 1, 0);
    WinView* v = Push();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->GetBestScore(), 0);
    EXPECT_FALSE(v->bestScoreText->gameObject()->activeSelf());
    v->OnClose();
    RunUntilReady();

    // The second win in the same user data sets the best score, and the third one, with 100, is
    // compared against it.
    level->Set(4321, 3, 0, 3);
    v = Push();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->GetBestScore(), 4321);
    EXPECT_TRUE(v->bestScoreText->gameObject()->activeSelf());
    EXPECT_EQ(Text(v->bestScoreText), "Best: 4,321");
    v->OnClose();
    RunUntilReady();

    level->Set(100, 3, 0, 3);
    v = Push();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->GetBestScore(), 4321) << "a lower score leaves the best";
}

TEST_F(WinViewTest, TheCoinsAreTakenOnceNormallyOrMultipliedAfterAWatchedVideo) {
    struct Case {
        // The video case has to come last: it turns the debug mode on, and nothing in the loop
        // turns it off again.
        bool video;
        int coins;
    } cases[] = {{false, 20}, {true, 60}};
    for (const Case& c : cases) {
        // Adding the negated balance brings it to zero, so the expected coins are those of this
        // win alone.
        app->AddCoin(-app->GetCoinAmount(), false);
        // In debug mode the video counts as watched, so none has to be played.
        if (c.video) app->EnableDebugMode();
        WinView* v = Push();
        ASSERT_NE(v, nullptr);
        if (c.video)
            v->OnGainVideoCoin();
        else
            v->OnGainNormalCoin();
        EXPECT_EQ(app->GetCoinAmount(), c.coins);
        EXPECT_EQ(v->GetState(), WinView::State::NEXT);
        // The choice is made and the state has moved on, so both buttons are pressed again to show
        // that they pay nothing more.
        v->OnGainNormalCoin();
        v->OnGainVideoCoin();
        EXPECT_EQ(app->GetCoinAmount(), c.coins) << "neither button acts again";
        EXPECT_TRUE(v->nextGroup->activeSelf()) << "song2 comes next";
        EXPECT_FALSE(v->endGroup->activeSelf());
        EXPECT_EQ(v->nextSongButton->GetLevelName(), "song2");
        v->OnClose();
        RunUntilReady();
    }
}

TEST_F(WinViewTest, AVideoThatIsNotReadyLeavesTheChoiceOpen) {
    WinView* v = Push();
    ASSERT_NE(v, nullptr);
    // No video was loaded and debug mode is off, so the press must pay nothing and keep the view
    // in its reward state. The normal coins can still be taken afterwards.
    v->OnGainVideoCoin();
    EXPECT_EQ(v->GetState(), WinView::State::REWARD);
    EXPECT_EQ(app->GetCoinAmount(), 0);
    v->OnGainNormalCoin();
    EXPECT_EQ(app->GetCoinAmount(), 20);
}

TEST_F(WinViewTest, OnTheLastCampaignLevelTheEndShowsInsteadOfTheNextSong) {
    // A list of one song makes the current level the last. It must be begun again because SetUp
    // began a level of the longer list.
    app->GenerateLevelList({"song1"});
    app->BeginLevel();
    WinView* v = Push();
    ASSERT_NE(v, nullptr);
    v->OnGainNormalCoin();
    EXPECT_TRUE(v->endGroup->activeSelf());
    EXPECT_FALSE(v->nextGroup->activeSelf());
}

TEST_F(WinViewTest, AnUnknownLevelNameShowsTheResultAndKeepsNoScore) {
    // The name is found in no catalogue entry, so there is no song to keep a best score for. The
    // result and the coins don't depend on it.
    app->SetSoloLevel("not_in_the_catalogue");
    level->Set(500, 1, 0, 1);
    WinView* v = Push();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->GetSongData(), nullptr);
    EXPECT_EQ(v->GetScore(), 500);
    EXPECT_EQ(v->GetBestScore(), 0);
    v->OnGainNormalCoin();
    EXPECT_EQ(app->GetCoinAmount(), 20);
}

// Callers have always had the flow controller resumed once as the win screen goes.
TEST_F(WinViewTest, UnloadingResumesTheFlowControllerExactlyOnce) {
    WinView* v = Push();
    ASSERT_NE(v, nullptr);
    // Two pauses tell the cases apart: one resume leaves 1, none would leave 2 and two would leave
    // 0.
    game->PauseGame();
    game->PauseGame();
    v->OnClose();
    RunUntilReady();
    EXPECT_EQ(game->GetPauseCount(), 1);
}

}  // namespace

DG_REGISTER_COMPONENT(WonLevel)
