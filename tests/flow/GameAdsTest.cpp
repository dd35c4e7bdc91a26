// What turns the ads off: the debug mode for the rest of the run, and the player's
// remove-ads flag while it is set, followed whenever the record changes.
#include <gtest/gtest.h>

#include "flow/Game.h"
#include "flow/GameApplication.h"
#include "services/accounts/UserData.h"
#include "services/ads/MopubMediation.h"
#include "support/FlowRig.h"
#include "support/LocalRecord.h"

using flowtest::FlowRig;

namespace {

class GameAdsTest : public FlowRig {
protected:
    void SetUp() override {
        FlowRig::SetUp();
        Make<Game>("Game");
        app = Make<GameApplication>("App");
        ads = Make<MopubMediation>("Ads");
    }
    GameApplication* app = nullptr;
    MopubMediation* ads = nullptr;
};

TEST_F(GameAdsTest, TheDebugModeTurnsAdsOffForGood) {
    EXPECT_FALSE(ads->IsAdsTurnedOff());
    app->EnableDebugMode();
    EXPECT_TRUE(ads->IsAdsTurnedOff());
    // A record without the flag does not bring them back.
    testsupport::BindLocalRecord();
    app->SetupUserData();
    Frame(2);
    EXPECT_TRUE(ads->IsAdsTurnedOff());
}

TEST_F(GameAdsTest, TheRemoveAdsFlagTurnsAdsOffWhileItIsSet) {
    testsupport::BindLocalRecord();
    auto* record = app->GetUserData();
    ASSERT_NE(record, nullptr);
    record->removeAds = true;
    app->SetupUserData();  // at loading
    EXPECT_TRUE(ads->IsAdsTurnedOff());
    record->removeAds = false;  // a record that changes under the game
    Frame();
    EXPECT_FALSE(ads->IsAdsTurnedOff());
    record->removeAds = true;
    Frame();
    EXPECT_TRUE(ads->IsAdsTurnedOff());
    // The debug mode keeps them off when the flag goes.
    app->EnableDebugMode();
    record->removeAds = false;
    Frame();
    EXPECT_TRUE(ads->IsAdsTurnedOff());
}

}  // namespace
