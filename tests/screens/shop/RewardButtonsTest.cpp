// The reward-video buttons: pressable only while a video is available, following the flow
// controller's announcements; the free-coin button grants the game's coins per watched
// video and nothing without one.
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "screens/shop/AdButton.h"
#include "screens/shop/FreeGemButton.h"
#include "support/HeadlessGame.h"
#include "support/LocalRecord.h"

namespace {

class RewardButtonsTest : public testsupport::HeadlessGameTest {
protected:
    RewardButtonsTest() : HeadlessGameTest("reward-buttons") {}

    void SetUp() override {
        HeadlessGameTest::SetUp();
        MakeFlowWithShippedCatalogue();
        testsupport::BindLocalRecord();
    }
    // A button object with the component on it, woken as a template's would be.
    template <class T>
    T* Make() {
        engine::Object* o = engine::Object::Create("Button", platform->world().persistentScene());
        o->SetActive(false);
        auto* b = o->AddComponent<engine::Button>();
        T* t = o->AddComponent<T>();
        t->button = engine::Ref<engine::Button>(b);
        o->SetActive(true);
        return t;
    }
};

TEST_F(RewardButtonsTest, AnAdButtonIsPressableExactlyWhileAVideoIsAvailable) {
    AdButton* ad = Make<AdButton>();
    FreeGemButton* gem = Make<FreeGemButton>();
    EXPECT_FALSE(ad->button->interactable());
    EXPECT_FALSE(gem->button->interactable());
    app->EnableDebugMode();  // a video is always there
    EXPECT_FALSE(ad->button->interactable()) << "nothing changes until the flow controller says so";
    game->CheckRewardedAds();
    EXPECT_TRUE(ad->button->interactable());
    EXPECT_TRUE(gem->button->interactable());
}

TEST_F(RewardButtonsTest, TheFreeCoinButtonGrantsCoinsOnlyForAWatchedVideo) {
    FreeGemButton* gem = Make<FreeGemButton>();
    gem->AddVideoCoin();
    EXPECT_EQ(app->GetCoinAmount(), 0) << "no video: no coins";
    app->EnableDebugMode();
    game->CheckRewardedAds();
    gem->AddVideoCoin();
    gem->AddVideoCoin();
    EXPECT_EQ(app->GetCoinAmount(), 2 * app->GetGameParams().coinVideoReward);
    EXPECT_FALSE(app->HasUnsavedUserData());
}

}  // namespace
