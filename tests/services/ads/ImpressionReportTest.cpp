// What the mediator posts of one impression to the maker's impression endpoint: the network's
// data, absent values as their marks, the country in lower case, the device's ids.
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/online/AdImpressionData.h"
#include "services/ServiceRig.h"
#include "services/ads/MopubMediation.h"
#include "services/analytics/TrackingManager.h"
#include "shell/orvane/JsonRecord.h"

namespace {

constexpr const char* kRewarded = "c5e07b2d94a14f3e8d61b0a72e9c4d15";

class ImpressionReportTest : public servicestest::ServiceRig {};

// No ad is loaded or shown: the test hands the impression straight to the mediator, lets the
// tracker post it, and reads the JSON body that reached the local server.
TEST_F(ImpressionReportTest, AnImpressionIsPostedWithTheNetworksDataAndTheDevicesIds) {
    engine::Resources::SetAssetsRoot(DG_ASSETS_DIR);
    // The answer is set before anything is sent. With a 200 the first attempt succeeds, so no
    // retry can raise the count above one.
    server.Reply("/api/tracking/impression", 200, "{}", "application/json");
    // The tracker takes the service address from info, so this must come before the impression is
    // reported.
    Orvane::SDK::TrackingManager::Instance()->Initialize(info);
    auto* ads = engine::Object::Create("Ads", world->persistentScene())->AddComponent<MopubMediation>();
    ads->_rewardedVideoAdUnits = {kRewarded};
    // Revenue and priority keep their defaults here, and the checks below expect them to go out as
    // 0 and -1 rather than be left out.
    engine::online::AdImpressionData d;
    d.impressionId = "i-1";
    d.adUnitId = kRewarded;
    d.adUnitName = "Test Rewarded Video";
    d.adUnitFormat = "Rewarded Video";
    d.currency = "USD";
    d.networkName = "local_test";
    d.networkPlacementId = "local-3";
    d.country = "GB";
    d.precision = "estimated";  // no revenue and no priority given
    ads->OnImpressionTrackedEvent(kRewarded, d);
    // The client is polled and frames run until the request arrives. It is an assertion because
    // server.Last() below needs a request to read.
    ASSERT_TRUE(loopback::PollUntil(
        engine::HttpClient::Shared(), [&] { return server.Count("/api/tracking/impression") == 1; },
        [&] { world->Tick(); }));
    auto j = Orvane::JsonRecord::Parse(server.Last().body);
    ASSERT_TRUE(j);
    EXPECT_EQ((*j)["adUnitId"], kRewarded);
    EXPECT_EQ((*j)["adUnitName"], "Test Rewarded Video");
    EXPECT_EQ((*j)["adUnit"], "Rewarded Video");
    EXPECT_EQ((*j)["adNetwork"], "local_test");
    EXPECT_EQ((*j)["placement"], "local-3");
    EXPECT_EQ((*j)["revenue"], 0);
    EXPECT_EQ((*j)["adgroupPriority"], -1);
    EXPECT_EQ((*j)["country"], "gb");
    EXPECT_EQ((*j)["impressions"], 1);
    EXPECT_EQ((*j)["date"], "");
    EXPECT_EQ((*j)["advertisingIdType"], "");
    EXPECT_EQ((*j)["mediation"], "mopub");
    EXPECT_EQ((*j)["platform"], "android");
    EXPECT_EQ((*j)["bundleId"], engine::DeviceFacts::PackageId());
    EXPECT_EQ((*j)["userId"], Orvane::SDK::DeviceInfo::Instance()->OVUID());
    // The time must be in milliseconds: a present-day time in seconds is about 1.7e9 and would
    // fail, as would zero.
    EXPECT_GT((*j)["timestamp"].get<double>(), 1.6e12);
}

}  // namespace
