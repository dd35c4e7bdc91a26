// The shipped HUD template: its displays follow the music level, and the result icon ends
// the round through its animation's end event, or through the watchdog when that never comes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "flow/Game.h"
#include "gameplay/music/Level.h"
#include "screens/hud/HUDView.h"
#include "shell/ShellWorldTest.h"

namespace {

using Music::HitResult;

// Runs the shipped HUD template against a real Game and Level but without the view manager: SetUp
// gives the HUD to the Game itself, and StartLevel then links a level to it.
class HUDViewTest : public shelltest::WorldTest {
protected:
    void SetUp() override {
        // The base set-up comes first because the objects below are created in its world.
        WorldTest::SetUp();
        savedRoot = engine::Resources::AssetsRoot();
        engine::Resources::SetAssetsRoot(DG_ASSETS_DIR);
        // Cleared after the root changes, so that the load below cannot return something cached
        // under the previous root.
        engine::Resources::ClearCache();
        auto t = engine::Resources::Load<engine::Template>("UI/Views/HUD");
        ASSERT_TRUE(t);
        engine::Object* o = engine::Instantiate(*t);
        ASSERT_NE(o, nullptr);
        hud = o->GetComponent<HUDView>();
        ASSERT_NE(hud, nullptr);
        game = engine::Object::Create("Game")->AddComponent<Game>();
        game->OnHUDLoaded(hud);
    }
    void TearDown() override {
        // The world goes first, while the assets its objects use are still cached; the cache is
        // then emptied so the next test does not pick up shipped assets.
        WorldTest::TearDown();
        engine::Resources::ClearCache();
        engine::Resources::SetAssetsRoot(savedRoot);
    }
    Music::Level* StartLevel() {
        auto* l = engine::Object::Create("Level")->AddComponent<Music::Level>();
        // The first target is 2, so two good hits in a row are enough to raise the multiplier.
        l->multiplierTargets = {2, 4};
        l->beatmap = std::make_shared<engine::TextAsset>();
        l->beatmap->text =
            "[General]\nLeadInTime=0\n[Beats]\n0,120\n[Notes]\n1000,point,0,0\n2000,point,1,0\n3000,point,2,"
            "0\n"
            "4000,point,1,0\n[Tracks]\nRoadA,1\n";
        game->InitLevel(l, false);
        game->SetState(Game::State::RUN);
        return l;
    }
    void Seconds(double s) {
        // One second is 100 ticks, which holds only while the world's clock steps by 0.01 s.
        // Adding 0.5 rounds to the nearest tick, so 0.6 s gives 60 even if the product falls just
        // short.
        for (int i = 0; i < static_cast<int>(s * 100 + 0.5); ++i) world->Tick();
    }

    std::string savedRoot;
    HUDView* hud = nullptr;
    Game* game = nullptr;
};

TEST_F(HUDViewTest, TheDisplaysFollowTheLevelsScoreComboMultiplierAndHits) {
    Music::Level* l = StartLevel();
    ASSERT_EQ(hud->GetLevel(), l);
    const auto& notes = l->GetBeatmap().hitObjects;
    // Hits are recorded directly, so no song time has to pass and the displays must react without
    // a tick.
    l->RecordHit(100, &notes[0], HitResult::Good, true);
    l->RecordHit(100, &notes[1], HitResult::Normal, true);
    EXPECT_EQ(hud->hitDisplay->GetShownIndex(), 1);
    EXPECT_TRUE(hud->hitDisplay->displayObjects[1]->activeSelf());
    // A number is its digits followed by the sign glyph: a combo of 2 takes two slots, and 123
    // would take four.
    EXPECT_EQ(hud->ComboDigits(), (std::vector<int>{2, HUDView::SIGN_GLYPH}));
    EXPECT_EQ(hud->comboDisplay->NumActiveDigitSlots(), 2);
    EXPECT_EQ(hud->MultiplierDigits(), (std::vector<int>{2, HUDView::SIGN_GLYPH}));
    EXPECT_EQ(hud->multiplierDisplay->NumActiveDigitSlots(), 2);

    // The target score changes at once, while the shown score catches up over the following
    // frames, hence the two seconds before it is compared.
    EXPECT_EQ(hud->scoreDisplay->GetTargetScore(), l->GetScore());
    Seconds(2);
    EXPECT_EQ(hud->scoreDisplay->GetScore(), l->GetScore());
    EXPECT_EQ(hud->scoreDisplay->text->text(), std::to_string(l->GetScore()));

    l->RecordHit(100, &notes[2], HitResult::Bad, true);
    EXPECT_EQ(hud->hitDisplay->GetShownIndex(), 2);
    EXPECT_EQ(hud->comboDisplay->NumActiveDigitSlots(), 0);  // a combo below 2 shows nothing
    // The bad hit drops the multiplier back to 1, which still has digits, unlike the broken combo.
    EXPECT_EQ(hud->MultiplierDigits(), (std::vector<int>{1, HUDView::SIGN_GLYPH}));

    hud->ShowCoinAdd(25);
    EXPECT_EQ(hud->coinAddDisplay->displayText->text(), "+25<sprite index=0>");
    hud->SetProgress(0.5f);
    EXPECT_FLOAT_EQ(hud->progressBar->fillImage->fillAmount(), 0.5f);

    // Torn down: the pause button finds no level and does nothing.
    game->UninitLevel(l, false);
    EXPECT_EQ(hud->GetLevel(), nullptr);
    hud->PauseLevel();
    EXPECT_FALSE(l->IsPausing());
}

TEST_F(HUDViewTest, TheResultIconsEndEventEndsTheRound) {
    // Both results run on the same HUD and Game, so each pass must unlink its level before the
    // next one starts.
    for (bool win : {true, false}) {
        StartLevel();
        engine::LogCapture log;
        if (win)
            game->SetWin(true);
        else
            game->SetLose();
        EXPECT_TRUE(hud->IsResultIconShown());
        EXPECT_TRUE(hud->resultIcon->gameObject()->activeSelf());
        // The two waits bracket the clip's end: at 1.0 s it is still playing, at 1.6 s it is 0.2 s
        // past.
        Seconds(1.0);
        EXPECT_TRUE(hud->IsResultIconShown()) << win;
        Seconds(0.6);  // the clips are 1.4 s long
        EXPECT_FALSE(hud->IsResultIconShown()) << win;
        EXPECT_FALSE(hud->resultIcon->gameObject()->activeSelf());
        // The watchdog hides the icon too, but logs this message; its absence shows that the end
        // event did the work.
        EXPECT_FALSE(log.Contains("did not report")) << win;
        game->UninitLevel(game->GetLevel(), false);
    }
}

TEST_F(HUDViewTest, AResultAnimationWithoutItsEndEventDoesNotHangTheRound) {
    hud->resultIcon->animator->SetController(nullptr);  // nothing will raise the end event
    StartLevel();
    engine::LogCapture log;
    game->SetLose();
    // Checks half a second before the timeout, then half a second after it.
    Seconds(HUDView::RESULT_TIMEOUT - 0.5);
    EXPECT_TRUE(hud->IsResultIconShown());
    Seconds(1);
    EXPECT_FALSE(hud->IsResultIconShown());
    EXPECT_TRUE(log.Contains("did not report the end of its \"Lose\" animation"));
}

TEST_F(HUDViewTest, TheLevelButtonsActOnlyWhileALevelIsLinked) {
    Music::Level* l = StartLevel();
    ASSERT_EQ(hud->GetLevel(), l);
    hud->PauseLevel();
    EXPECT_TRUE(l->IsPausing());
    // Unpaused first, so that a pause seen at the end could only come from the button calls made
    // after the level is unlinked.
    l->Unpause(true);
    l->EndLevel(false);
    EXPECT_EQ(hud->GetLevel(), nullptr);
    hud->PauseLevel();
    hud->RetryLevel();
    hud->SkipLevel();
    EXPECT_FALSE(l->IsPausing());
    // Retry and skip without a level must neither change the state nor start a load.
    EXPECT_EQ(game->GetState(), Game::State::RUN);
    EXPECT_FALSE(game->IsLoadRunning());
}

}  // namespace
