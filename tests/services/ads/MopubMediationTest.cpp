// The ads mediator over the local ad network, on a manual clock: the retry ladders, the
// adopted pacing, interstitials answered at once or after their close (and after 120 s
// when no close is ever reported), the pause between interstitials, the reward that comes
// after the close, and impressions counted once.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/online/FullScreenAd.h"
#include "engine/online/HandOff.h"
#include "engine/online/LocalAdNetwork.h"
#include "services/ads/MopubMediation.h"
#include "services/analytics/TrackingManager.h"
#include "services/identity/DeviceInfo.h"
#include "support/FrameRunner.h"
#include "support/TempDataFolder.h"

namespace {

using engine::online::AdBehaviour;
using engine::online::AdFormat;
using engine::online::AdImpressionData;
using engine::online::HandOff;
using engine::online::LocalAdNetwork;
using Orvane::AdsFrequencyDef;

constexpr double kStep = 0.1;
constexpr const char* kBanner = "3f9a1c27d84e4b6a9e05c1d27b8f4a60";
constexpr const char* kInterstitial = "a81d5e3c0f7b42c9b6e4d2a19c3f5e08";
constexpr const char* kRewarded = "c5e07b2d94a14f3e8d61b0a72e9c4d15";

// Loads at once, answers in the next frame, fills every request.
AdsFrequencyDef Quick() {
    AdsFrequencyDef f;
    f.DelayLoadRV = 0;
    f.DelayLoadInt = 0;
    f.Interstitial = 10;
    return f;
}

// A screen that listens to reward-video availability.
struct Listener : engine::Component {
    std::vector<bool>* seen = nullptr;
    void Heard(bool v) { seen->push_back(v); }
};

class MopubMediationTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderr(false);
        data.emplace("ads-test");
        engine::Resources::SetAssetsRoot(DG_ASSETS_DIR);
        world = std::make_unique<engine::World>(std::make_unique<engine::ManualClock>(kStep));
        device.emplace();
        net = &LocalAdNetwork::Shared();
        AdBehaviour b;
        b.loadLatencySeconds = 0;
        for (AdFormat f : {AdFormat::Banner, AdFormat::Interstitial, AdFormat::RewardedVideo})
            net->SetBehaviour(f, b);
        ads = engine::Object::Create("Ads", world->persistentScene())->AddComponent<MopubMediation>();
        ads->_bannerAdUnits = {kBanner};
        ads->_interstitialAdUnits = {kInterstitial};
        ads->_rewardedVideoAdUnits = {kRewarded};
    }
    void TearDown() override {
        HandOff::ResetTestHooks();
        world.reset();
        device.reset();
        data.reset();
        engine::Log::SetStderr(true);
    }

    void Frames(int n) {
        for (int i = 0; i < n; i++) world->Tick();
    }
    void Seconds(double s) { Frames(int(std::lround(s / kStep))); }
    // The network's set-up ends and the mediator starts its loads.
    void Start(const AdsFrequencyDef& f) {
        ads->SetAdsFrequency(&f);
        MopubMediation::BeginSdkSetup();
        Frames(net->settings().setupFrames + 1);
        ASSERT_TRUE(ads->IsInitialized());
    }
    void Fill(AdFormat format, double rate, double rewardAfterClose = -1) {
        AdBehaviour b;
        b.loadLatencySeconds = 0;
        b.fillRate = rate;
        b.rewardAfterCloseSeconds = rewardAfterClose;
        net->SetBehaviour(format, b);
    }
    std::vector<double> RequestTimes(AdFormat format) const {
        std::vector<double> t;
        for (const auto& r : net->requests())
            if (r.format == format) t.push_back(r.time);
        return t;
    }
    int EventCount(const std::string& name) {
        int n = 0;
        for (const auto& e : Orvane::SDK::TrackingManager::Instance()->GetQueue()) n += e.eventName == name;
        return n;
    }
    engine::online::FullScreenAd* Shown() { return net->shownAd(); }

    std::optional<testsupport::TempDataFolder> data;
    std::unique_ptr<engine::World> world;
    std::optional<Orvane::SDK::DeviceInfo> device;
    LocalAdNetwork* net = nullptr;
    MopubMediation* ads = nullptr;
};

TEST_F(MopubMediationTest, AdoptedPacingReplacesZeroRetriesAndWaits) {
    AdsFrequencyDef zero;
    zero.DelayLoadRV = zero.DelayLoadInt = zero.Interstitial = 0;
    zero.NumOfRetry = zero.WaitingTime = zero.RetryTime = 0;
    ads->SetAdsFrequency(&zero);
    const AdsFrequencyDef& f = ads->GetAdsFrequency();
    EXPECT_EQ(f.NumOfRetry, 3);
    EXPECT_EQ(f.WaitingTime, 300);
    EXPECT_EQ(f.RetryTime, 10);
    EXPECT_EQ(f.DelayLoadRV, 0);  // no delay stays no delay
    EXPECT_EQ(f.DelayLoadInt, 0);
    EXPECT_EQ(f.Interstitial, 0);
    ads->SetAdsFrequency(nullptr);  // an absent record changes nothing
    EXPECT_EQ(ads->GetAdsFrequency().WaitingTime, 300);
}

// Loads that keep failing are retried forever: the banner waits long once its count reaches
// the retry limit, the full-screen formats once they pass it. The record's zeros read as 3
// retries, 300 s and 10 s.
TEST_F(MopubMediationTest, FailedLoadsFollowTheirRetryLadders) {
    struct Case {
        AdFormat format;
        std::vector<double> gaps;
    };
    const Case cases[] = {
        {AdFormat::Banner, {10, 10, 300, 10, 10, 300}},
        {AdFormat::Interstitial, {10, 10, 10, 300, 10}},
        {AdFormat::RewardedVideo, {10, 10, 10, 300, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::online::AdFormatName(c.format));
        TearDown();
        SetUp();
        Fill(c.format, 0);
        AdsFrequencyDef f = Quick();
        f.NumOfRetry = f.WaitingTime = f.RetryTime = 0;
        Start(f);
        double total = 0;
        for (double g : c.gaps) total += g;
        Seconds(total + 5);
        std::vector<double> t = RequestTimes(c.format);
        ASSERT_EQ(t.size(), c.gaps.size() + 1);
        for (size_t i = 0; i < c.gaps.size(); i++) {
            // The failure comes a frame after the request; the wait then runs on game time.
            EXPECT_NEAR(t[i + 1] - t[i], c.gaps[i] + kStep, 2.5 * kStep) << "retry " << i + 1;
        }
    }
}

// An interstitial that cannot be shown now answers its caller at once; one that shows
// answers after its close, once.
TEST_F(MopubMediationTest, InterstitialCallbacksComeAtOnceWhenNoneCanShow) {
    Fill(AdFormat::Interstitial, 0);
    Start(Quick());
    int calls = 0;
    ads->ShowInterstitial([&] { calls++; });
    EXPECT_EQ(calls, 1) << "none loaded";

    TearDown();
    SetUp();
    Start(Quick());
    Frames(2);
    ads->TurnOffAds();
    calls = 0;
    ads->ShowInterstitial([&] { calls++; });
    EXPECT_EQ(calls, 1) << "ads off";
    EXPECT_EQ(Shown(), nullptr);

    ads->TurnOnAds();
    Frames(2);
    int first = 0, second = 0;
    ads->ShowInterstitial([&] { first++; });
    ASSERT_NE(Shown(), nullptr);
    ads->ShowInterstitial([&] { second++; });
    EXPECT_EQ(second, 1) << "one already showing";
    EXPECT_EQ(first, 0);
    Seconds(2.1);
    Shown()->Close();
    Frames(2);
    EXPECT_EQ(first, 1);
    Seconds(20);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(EventCount("closed_interstitial"), 1);
}

TEST_F(MopubMediationTest, TheNextInterstitialLoadsOnlyAPauseAfterTheClose) {
    AdsFrequencyDef f = Quick();
    f.Interstitial = 30;
    Start(f);
    Frames(2);
    ASSERT_EQ(RequestTimes(AdFormat::Interstitial).size(), 1u);
    int closed = 0;
    ads->ShowInterstitial([&] { closed++; });
    Seconds(2.1);
    Shown()->Close();
    Frames(1);
    const double closedAt = engine::Time::realtimeSinceStartup();
    Frames(1);
    EXPECT_EQ(closed, 1);
    int again = 0;
    ads->ShowInterstitial([&] { again++; });
    EXPECT_EQ(again, 1);  // nothing loaded within the pause
    Seconds(29);
    EXPECT_EQ(RequestTimes(AdFormat::Interstitial).size(), 1u);
    Seconds(2);
    std::vector<double> t = RequestTimes(AdFormat::Interstitial);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_NEAR(t[1] - closedAt, 30, 3 * kStep);
}

// A network that never reports the close would hold the caller's flow for good.
TEST_F(MopubMediationTest, AnInterstitialNeverReportedClosedReleasesItsCallerAfter120s) {
    std::vector<std::string> errors;
    int token = engine::Log::AddListener([&](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Error) errors.emplace_back(line);
    });
    Start(Quick());
    Frames(2);
    net->DropNextDismissal();
    int closed = 0;
    ads->ShowInterstitial([&] { closed++; });
    Seconds(2.1);
    Shown()->Close();
    Seconds(115);
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(ads->IsShowingInterstitial());
    Seconds(5);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(ads->IsShowingInterstitial());
    engine::Log::RemoveListener(token);
    bool logged = false;
    for (const auto& e : errors) logged |= e.find("120 s") != std::string::npos;
    EXPECT_TRUE(logged);
}

// A show the network refuses (a reward video is already on the screen) is never dismissed:
// its caller goes on at once instead of after the 120 s limit.
TEST_F(MopubMediationTest, AnInterstitialTheNetworkCannotShowAnswersItsCallerAtOnce) {
    Start(Quick());
    Frames(2);
    ads->ShowRewardedVideo(nullptr, nullptr);
    ASSERT_NE(Shown(), nullptr);
    int closed = 0;
    ads->ShowInterstitial([&] { closed++; });
    Frames(3);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(ads->IsShowingInterstitial());
}

// The reward may be told after the close: within 3 s it still counts.
TEST_F(MopubMediationTest, ARewardToldWithin3sOfTheCloseIsGrantedAndOneLaterIsNot) {
    struct Case {
        const char* what;
        double rewardAfterClose;  // negative: at the end of the countdown
        double closeAt;
        bool granted;
    };
    const Case cases[] = {
        {"watched to the end", -1, 5.2, true},
        {"skipped", -1, 2, false},
        {"reward 2 s after the close", 2, 5.2, true},
        {"reward 3.5 s after the close", 3.5, 5.2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        Fill(AdFormat::RewardedVideo, 1, c.rewardAfterClose);
        Start(Quick());
        std::vector<bool> availability;
        auto* listener = engine::Object::Create("Listener")->AddComponent<Listener>();
        listener->seen = &availability;
        ads->RegisterRewardedLoadedCallback(listener, &Listener::Heard);
        Frames(2);
        ASSERT_TRUE(ads->IsRewardedVideoReady());
        std::vector<std::string> order;
        ads->ShowRewardedVideo([&](bool ok) { order.push_back(ok ? "rewarded" : "not rewarded"); },
                               [&] { order.push_back("closed"); });
        EXPECT_FALSE(ads->IsRewardedVideoReady());
        Seconds(c.closeAt);
        ASSERT_NE(Shown(), nullptr);
        Shown()->Close();
        Seconds(5);
        EXPECT_EQ(order, (std::vector<std::string>{"closed", c.granted ? "rewarded" : "not rewarded"}));
        // Not ready while it showed, ready again once the next one loaded.
        EXPECT_EQ(availability, (std::vector<bool>{false, true}));
    }
}

TEST_F(MopubMediationTest, AVideoNotReadyFailsAtOnce) {
    Fill(AdFormat::RewardedVideo, 0);
    Start(Quick());
    std::vector<std::string> order;
    ads->ShowRewardedVideo([&](bool ok) { order.push_back(ok ? "rewarded" : "not rewarded"); },
                           [&] { order.push_back("closed"); });
    EXPECT_EQ(order, (std::vector<std::string>{"not rewarded", "closed"}));
}

// A ready video that expires unshown is no longer offered, and does not spoil the result of
// the next one.
TEST_F(MopubMediationTest, AnExpiredVideoIsReloadedAndTheNextOneStillRewards) {
    Start(Quick());
    Frames(2);
    ASSERT_TRUE(ads->IsRewardedVideoReady());
    net->Expire(kRewarded);
    EXPECT_FALSE(ads->IsRewardedVideoReady());
    Frames(2);
    ASSERT_TRUE(ads->IsRewardedVideoReady());
    EXPECT_EQ(RequestTimes(AdFormat::RewardedVideo).size(), 2u);
    bool rewarded = false;
    ads->ShowRewardedVideo([&](bool ok) { rewarded = ok; }, nullptr);
    Seconds(5.2);
    Shown()->Close();
    Seconds(1);
    EXPECT_TRUE(rewarded);
}

// The network tells every impression twice (on the main thread and from its own); the
// mediator counts and reports it once.
TEST_F(MopubMediationTest, AnImpressionToldTwiceIsCountedOnce) {
    Start(Quick());
    Frames(2);
    HandOff::Hold();
    ads->ShowInterstitial(nullptr);
    // The second telling comes from another thread: wait for it by real time.
    EXPECT_TRUE(testsupport::RunFramesUntil([&] { Frames(1); }, [] { return HandOff::HeldCount() > 0; }));
    HandOff::Release();
    Frames(3);
    EXPECT_EQ(EventCount("impression_interstitial"), 1);
    EXPECT_EQ(ads->ImpressionCount(kInterstitial), 1);

    // A telling without data is counted, and the count is the level of the next event.
    AdImpressionData empty;
    empty.impressionId = "no-data-1";
    empty.hasData = false;
    ads->OnImpressionTrackedEvent(kInterstitial, empty);
    ads->OnImpressionTrackedEvent(kInterstitial, empty);
    EXPECT_EQ(ads->ImpressionCount(kInterstitial), 2);
    const auto& q = Orvane::SDK::TrackingManager::Instance()->GetQueue();
    std::vector<std::string> levels;
    for (const auto& e : q)
        if (e.eventName == "impression_interstitial") levels.push_back(e.level);
    EXPECT_EQ(levels, (std::vector<std::string>{"0", "1"}));
}

TEST_F(MopubMediationTest, TurningAdsOffHidesTheBannerAndOnShowsItAgain) {
    Start(Quick());
    ads->ShowBanner();
    Frames(2);
    EXPECT_TRUE(net->IsBannerShown());
    EXPECT_EQ(EventCount("loaded_banner"), 1);
    ads->TurnOffAds();
    EXPECT_FALSE(net->IsBannerShown());
    ads->ShowBanner();  // ads off: stays hidden
    EXPECT_FALSE(net->IsBannerShown());
    const size_t interstitials = RequestTimes(AdFormat::Interstitial).size();
    ads->TurnOnAds();
    EXPECT_TRUE(net->IsBannerShown());
    // The one loaded before is still ready: no second request.
    EXPECT_EQ(RequestTimes(AdFormat::Interstitial).size(), interstitials);
    ads->OnApplicationPause(true);
    EXPECT_FALSE(net->IsBannerShown());
    ads->OnApplicationPause(false);
    EXPECT_TRUE(net->IsBannerShown());
}

// The load event's value is the seconds part of the wait, as the reports have always read it.
TEST_F(MopubMediationTest, ALoadEventCarriesTheSecondsPartOfItsWait) {
    AdBehaviour slow;
    slow.loadLatencySeconds = 75;
    net->SetBehaviour(AdFormat::RewardedVideo, slow);
    Start(Quick());
    Seconds(76);
    std::string value;
    for (const auto& e : Orvane::SDK::TrackingManager::Instance()->GetQueue())
        if (e.eventName == "loaded_rewarded_video") value = e.value;
    EXPECT_EQ(value, "15");
}

}  // namespace
