// Install attribution and ad analytics over their recording stand-ins: nothing is called
// offline, the first reconnection connects and subscribes (once), a return from the
// background connects again, and only the run's first user id reaches the ad analytics.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/online/AdAnalytics.h"
#include "engine/online/AttributionClient.h"
#include "services/ads/OrvaneTenjin.h"
#include "services/ads/SoomlaWrapper.h"
#include "support/TempDataFolder.h"

namespace {

using engine::online::AdAnalytics;
using engine::online::AttributionClient;

// This sits outside the fixture because the free function Online must read it. SetUp puts it back
// to false, or a test that ended online would leave the next one starting online.
bool online = false;
bool Online() { return online; }

class AttributionTest : public ::testing::Test {
protected:
    // The recorders and the wrapper are reached through static functions, so their state is
    // cleared before each test. Otherwise the calls or the first user id of one test would count
    // in the next.
    void SetUp() override {
        engine::Log::SetStderr(false);
        data.emplace("attribution-test");
        engine::Resources::SetAssetsRoot(DG_ASSETS_DIR);
        world = std::make_unique<engine::World>(std::make_unique<engine::ManualClock>(0.1));
        AttributionClient::Reset();
        AdAnalytics::Reset();
        SoomlaWrapper::Reset();
        online = false;
        OrvaneTenjin::SetOnlineCheck(&Online);
    }
    void TearDown() override {
        OrvaneTenjin::SetOnlineCheck(nullptr);
        world.reset();
        data.reset();
        engine::Log::SetStderr(true);
    }
    // Joins key and name of each recorded call, in call order, so that one comparison checks the
    // sequence and the key used for every call.
    static std::vector<std::string> CallNames() {
        std::vector<std::string> names;
        for (const auto& c : AttributionClient::Calls()) names.push_back(c.apiKey + " " + c.name);
        return names;
    }

    std::optional<testsupport::TempDataFolder> data;
    std::unique_ptr<engine::World> world;
};

TEST_F(AttributionTest, NothingIsCalledOfflineAndTheFirstReconnectionConnectsAndSubscribes) {
    OrvaneTenjin* tenjin = OrvaneTenjin::Instance();
    tenjin->tenjinAPIKey = "K7Y8A2Y2N3T7G4R6Z2L0F9I6S0B8J5I7";
    tenjin->Init();
    tenjin->OnApplicationPause(false);
    EXPECT_TRUE(CallNames().empty());
    online = true;
    tenjin->Init();
    tenjin->Init();  // a later reconnection connects again, the subscription stays one
    tenjin->OnApplicationPause(true);
    tenjin->OnApplicationPause(false);
    const std::string k = tenjin->tenjinAPIKey + " ";
    // Four calls are left: the first online Init gives connect and subscribe, the second Init
    // gives connect, and the return from pause gives the last connect. Going into pause adds
    // nothing, nor do the two offline calls.
    EXPECT_EQ(CallNames(), (std::vector<std::string>{k + "connect", k + "subscribe_ad_impressions",
                                                     k + "connect", k + "connect"}));
}

TEST_F(AttributionTest, TheAdAnalyticsStartWithTheAppKeyAndHearOnlyTheFirstUserId) {
    SoomlaWrapper::Initialize();
    ASSERT_TRUE(AdAnalytics::IsStarted()) << "the shipped settings hold an app key";
    SoomlaWrapper::AddExtraUserID("");  // no id yet: nothing, and the next still counts
    SoomlaWrapper::AddExtraUserID("ov-1");
    SoomlaWrapper::AddExtraUserID("ov-2");
    SoomlaWrapper::ChangeUserID("ov-3");
    const auto calls = AdAnalytics::Calls();
    // Five calls were made after the reset but two are recorded: the empty id, ov-2 and the change
    // to ov-3 leave no trace. The size is asserted because the lines below index both entries.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].name, "start");
    EXPECT_EQ(calls[0].value, SoomlaWrapper::AppKey());
    // The comparison above would also hold if both sides were empty, so the length is checked as
    // well.
    EXPECT_EQ(calls[0].value.size(), 36u);
    EXPECT_EQ(calls[1].name, "add_extra_user_id");
    EXPECT_EQ(calls[1].value, "ov-1");
}

}  // namespace
