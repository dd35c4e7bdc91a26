// The car carousel on the song selection with the shipped views and cars: the drag surface
// snaps to whole cars, scrolling onto a car the player may drive makes it the active car,
// a car for sale shows its price, and a reward video pays for the car shown when it was
// asked for even if the row has moved on since.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/online/FullScreenAd.h"
#include "engine/online/HandOff.h"
#include "engine/online/LocalAdNetwork.h"
#include "flow/Game.h"
#include "flow/GameApplication.h"
#include "screens/garage/GarageView.h"
#include "screens/selection/CarDisplayScroll.h"
#include "screens/selection/LevelSelectionView.h"
#include "services/ads/MopubMediation.h"
#include "shell/views/UIManager.h"
#include "support/HeadlessGame.h"
#include "support/LocalRecord.h"

namespace {

// The scroll sits on a bare object in the persistent scene with no view around it, so the tests
// step it by hand and judge it by its own position and target alone.
class CarDisplayScrollTest : public testsupport::HeadlessGameTest {
protected:
    CarDisplayScrollTest() : HeadlessGameTest("car-scroll") {}
    void SetUp() override {
        HeadlessGameTest::SetUp();
        scroll = engine::Object::Create("Scroll", platform->world().persistentScene())
                     ->AddComponent<CarDisplayScroll>();
    }
    // Snaps for up to 3 s of frames of 1/60 s.
    void Settle() {
        // The loop stops when position and target are exactly equal, so a snap is expected to land
        // on its stop and not just creep towards it. The cap of 180 steps keeps a snap that never
        // lands from hanging the test; the check after the call then reports it.
        for (int i = 0; i < 180 && scroll->GetPosition() != scroll->GetTargetPosition(); ++i)
            scroll->Step(1.0f / 60);
    }
    CarDisplayScroll* scroll = nullptr;
};

TEST_F(CarDisplayScrollTest, NextAndPreviousStepOneCarFromTheNearestStop) {
    struct Case {
        float from;
        bool next;
        float target;
    };
    // Stops lie 15 apart and next goes down. From 7.4 the nearest stop is 0, as 7.4 is under half
    // of 15, so next gives -15. From 22.5, halfway between 15 and 30, the tie goes to 30 and next
    // gives 15. From -14 the nearest is -15, so previous gives 0.
    for (const Case& c : {Case{0, true, -15}, Case{0, false, 15}, Case{7.4f, true, -15},
                          Case{22.5f, true, 15}, Case{-14, false, 0}}) {
        scroll->SetPosition(c.from);
        if (c.next)
            scroll->MoveNext();
        else
            scroll->MovePrev();
        // The target is set by the move itself, before any step; only the position needs frames to
        // follow.
        EXPECT_FLOAT_EQ(scroll->GetTargetPosition(), c.target) << c.from << (c.next ? " next" : " prev");
        Settle();
        EXPECT_NEAR(scroll->GetPosition(), c.target, 1e-3) << "the snap reaches the stop";
    }
}

TEST_F(CarDisplayScrollTest, RestartGoesBackToTheFirstStop) {
    // The stop nearest to 40 is 45, so the move leaves a target of 30. Restart therefore has both
    // a position and a target to clear; a target left at 30 would pull the row away again.
    scroll->SetPosition(40);
    scroll->MoveNext();
    scroll->Restart();
    EXPECT_EQ(scroll->GetPosition(), 0);
    EXPECT_EQ(scroll->GetTargetPosition(), 0);
    EXPECT_FALSE(scroll->IsDragging());
}

class CarCarouselTest : public testsupport::HeadlessGameTest {
protected:
    CarCarouselTest() : HeadlessGameTest("car-carousel") {}

    void SetUp() override {
        HeadlessGameTest::SetUp();
        MakeFlowWithShippedCatalogue();
        testsupport::BindLocalRecord();
        app->SetupUserData();
        game->ShowLevelSelection();
        // The view is looked up afresh on each pass, as there is none until the selection is up.
        // The member keeps the last result, so it is set once the wait succeeds.
        ASSERT_TRUE(RunUntil([&] {
            view = UIManager::Instance()->GetActiveView<LevelSelectionView>(UILayer::FOREGROUND);
            return view && UIManager::Instance()->IsReady();
        }));
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use the view
        // and the scroll without checking them again.
        ASSERT_NE(view->GetGarage(), nullptr);
        scroll = view->carDisplayScroll.Get();
        ASSERT_NE(scroll, nullptr);
    }

    // Scrolls to `position` and lets the screen follow for a frame.
    void ScrollTo(float position) {
        // Setting the position jumps there with no snap. The screen takes up the car at that
        // position during the tick, so the name, the buttons and the active car are to be read
        // only after it.
        scroll->SetPosition(position);
        platform->Tick();
    }

    // Both point into the open screen and do not own it; neither may be used once the view has
    // been popped.
    LevelSelectionView* view = nullptr;
    CarDisplayScroll* scroll = nullptr;
};

TEST_F(CarCarouselTest, ScrollingOntoAnOwnedCarMakesItActiveAndOntoOneForSaleShowsItsPrice) {
    EXPECT_EQ(view->GetCurrentCarName(), "Coupe");
    EXPECT_TRUE(view->customizeButton->activeSelf());
    EXPECT_FALSE(view->unlockButton->gameObject()->activeSelf());

    // The row wraps round. With three cars 15 apart, 0 is the Coupe, 15 the Buggy, and -15 reaches
    // the third car from the other side.
    ScrollTo(-15);  // one back from the first car: the last, the Retro (VIP: the player's)
    EXPECT_EQ(view->GetCurrentCarName(), "Retro");
    EXPECT_EQ(app->GetActiveCarData()->name, "Retro");
    EXPECT_TRUE(view->customizeButton->activeSelf());

    ScrollTo(0);  // back to the free starting car, which is the player's again
    EXPECT_EQ(app->GetActiveCarData()->name, "Coupe");
    EXPECT_TRUE(view->customizeButton->activeSelf());

    ScrollTo(15);  // the Buggy, for 1500 coins
    EXPECT_EQ(view->GetCurrentCarName(), "Buggy");
    // Here the car shown and the active car part: the view names the Buggy while the app keeps the
    // last car that could be driven.
    EXPECT_EQ(app->GetActiveCarData()->name, "Coupe") << "a car for sale is not driven";
    EXPECT_FALSE(view->customizeButton->activeSelf());
    ASSERT_TRUE(view->unlockButton->gameObject()->activeSelf());
    EXPECT_EQ(view->unlockButton->GetPriceValue(), 1500);

    // Exactly the price, so the balance of 0 after the press proves that 1500 was taken once. This
    // counts on the player starting with no coins.
    app->AddCoin(1500, true);
    view->unlockButton->OnClick();
    EXPECT_EQ(app->GetCoinAmount(), 0);
    EXPECT_TRUE(app->HasCar(app->GetCarData("Buggy")->id));
    // Buying the car on show also makes it the active one, with no further scroll needed.
    EXPECT_EQ(app->GetActiveCarData()->name, "Buggy");
    EXPECT_FALSE(app->HasUnsavedUserData());
    EXPECT_TRUE(view->customizeButton->activeSelf());
}

TEST_F(CarCarouselTest, AVideoPaysForTheCarShownWhenItWasAskedFor) {
    using engine::online::AdFormat;
    using engine::online::LocalAdNetwork;
    // The Buggy priced with a reward video, and the local ad network serving them.
    Catalogue c = app->GetCatalogue();
    // The cars are added one by one to a new catalogue so that a single price can differ. Every
    // other car goes in as an unchanged copy, in the same order, which keeps the Buggy at position
    // 15.
    Catalogue priced;
    priced.gameParams = c.gameParams;
    priced.wheels = c.wheels;
    priced.hats = c.hats;
    std::string error;
    for (const auto& car : c.cars.List()) {
        CarData copy = *car;
        if (copy.name == "Buggy") copy.price = Price{PriceType::VIDEO, {}};
        ASSERT_TRUE(priced.cars.Add(copy, &error)) << error;
    }
    app->SetCatalogue(std::move(priced));
    LocalAdNetwork& net = LocalAdNetwork::Shared();
    engine::online::AdBehaviour quick;
    quick.loadLatencySeconds = 0;
    net.SetBehaviour(AdFormat::RewardedVideo, quick);
    auto* ads =
        engine::Object::Create("Ads", platform->world().persistentScene())->AddComponent<MopubMediation>();
    ads->_rewardedVideoAdUnits = {"c5e07b2d94a14f3e8d61b0a72e9c4d15"};
    Orvane::AdsFrequencyDef f;
    f.DelayLoadRV = 0;
    ads->SetAdsFrequency(&f);
    MopubMediation::BeginSdkSetup();
    // Two separate waits, so a failure tells whether the set-up or the loading of the video got
    // stuck.
    ASSERT_TRUE(RunUntil([&] { return ads->IsInitialized(); }, 5)) << "initialised";
    ASSERT_TRUE(RunUntil([&] { return ads->IsRewardedVideoReady(); }, 5)) << "loaded";
    // The flow is made to look for a ready video before the Buggy is shown, because the unlock
    // button has to be interactable for the press further down.
    game->CheckRewardedAds();
    ASSERT_TRUE(game->HasRewardedAds());

    ScrollTo(15);
    ASSERT_EQ(view->GetCurrentCarName(), "Buggy");
    ASSERT_TRUE(view->unlockButton->IsInteractable());
    view->unlockButton->OnClick();
    // The row may move only once the ad is up; moving it sooner would not test a change of car
    // during the video.
    ASSERT_TRUE(RunUntil([&] { return net.shownAd() != nullptr; }));
    ScrollTo(0);  // on to the Coupe while the video plays
    ASSERT_EQ(view->GetCurrentCarName(), "Coupe");
    // Unscaled time keeps counting whatever the game's time scale is while the ad plays.
    const float shownAt = engine::Time::unscaledTime();
    ASSERT_TRUE(RunUntil([&] { return engine::Time::unscaledTime() > shownAt + 6; }));  // watched to the end
    // The ad stays up after its 6 seconds until it is closed, and the test looks for the reward
    // only after closing it.
    ASSERT_NE(net.shownAd(), nullptr);
    net.shownAd()->Close();
    const int buggy = app->GetCarData("Buggy")->id;
    ASSERT_TRUE(RunUntil([&] { return app->HasCar(buggy); })) << "the car shown at the press is paid for";
    EXPECT_EQ(app->GetActiveCarData()->name, "Coupe") << "the car shown now stays the active one";
    EXPECT_FALSE(app->HasUnsavedUserData());
    engine::online::HandOff::ResetTestHooks();
}

TEST_F(CarCarouselTest, TheSetGoesWithTheScreenAndStopsWhileTheGarageCoversIt) {
    // A Ref reads as null once its object is destroyed, which the last wait relies on; a raw
    // pointer could not show that the set has gone.
    engine::Ref<DriveGame::LevelSelectionGarage> set(view->GetGarage());
    view->OpenGarage();
    ASSERT_TRUE(RunUntil([&] {
        return UIManager::Instance()->GetActiveView<GarageView>(UILayer::FOREGROUND) &&
               !game->IsGarageFadeRunning();
    }));
    // Opening the garage only switches the set off and drops its cars. The object itself survives,
    // so closing the garage can switch it on and fill it with three cars again.
    ASSERT_TRUE(set.Get());
    EXPECT_TRUE(set->GetCars().empty()) << "no cars behind the garage";
    EXPECT_FALSE(set->gameObject()->activeSelf()) << "nor its camera and lights";
    game->CloseGarage();
    ASSERT_TRUE(RunUntil([&] { return UIManager::Instance()->IsReady() && !game->IsGarageFadeRunning(); }));
    EXPECT_TRUE(set->gameObject()->activeSelf());
    EXPECT_EQ(set->GetCars().size(), 3u);
    // Popping the selection is what ends the set's life, a few frames later at most if the wait is
    // to succeed.
    UIManager::Instance()->PopView(UILayer::FOREGROUND);
    ASSERT_TRUE(RunUntil([&] { return !set.Get(); }));
}

}  // namespace
