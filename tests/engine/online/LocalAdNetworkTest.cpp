// The local ad network: set-up, answers by fill rate and latency, the full-screen overlays
// pressed through the input system as a player would, the banner's place and refresh, and
// impressions told on the main thread and again from the network's own thread.
#include <chrono>
#include <cmath>
#include <mutex>
#include <thread>

#include "OnlineTestSupport.h"
#include "engine/core/Object.h"
#include "engine/online/BannerAd.h"
#include "engine/online/FullScreenAd.h"
#include "engine/online/LocalAdNetwork.h"
#include "engine/store/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITestSupport.h"

namespace onlinetest {
namespace {

constexpr const char* kUnit = "0123456789abcdef0123456789abcdef";

// Drives the shared ad network frame by frame, with time passing only through Tick. The helpers
// find the overlays by object path and press them by position, so a test meets them as a player
// does.
class LocalAdNetworkTest : public uitest::UITest {
protected:
    void SetUp() override {
        uitest::UITest::SetUp();
        Log::SetStderr(false);
        MakeEventSystem();
        // Fetched after the base set-up and again on each SetUp, because one test tears down and
        // sets up several times within its body.
        net = &LocalAdNetwork::Shared();
        AdBehaviour b;
        // LoadAndShow depends on this value: it waits 0.6 seconds for the answer, so a longer
        // latency here would make it show an ad that is not loaded.
        b.loadLatencySeconds = 0.5;
        for (AdFormat f : {AdFormat::Banner, AdFormat::Interstitial, AdFormat::RewardedVideo})
            net->SetBehaviour(f, b);
    }
    // Logging to stderr comes back last, so the base's teardown stays quiet as well.
    void TearDown() override {
        HandOff::ResetTestHooks();
        uitest::UITest::TearDown();
        Log::SetStderr(true);
    }
    // A second is 60 frames. The product is rounded, not cut off, so one that lands just below a
    // whole number does not lose a frame: 0.6 gives 36 ticks and 1.9 gives 114.
    void Seconds(double s) { Tick(int(std::lround(s * 60))); }

    // The object at a path below a root object, as a game script names it ("AdInterstitial/Panel/Close").
    Object* At(const std::string& path) {
        // Without a slash this is npos, and substr(0, npos) then takes the whole path as the
        // root's name.
        size_t slash = path.find('/');
        Object* o = nullptr;
        // A root must be active, which is why a hidden banner is not found. Below the root only
        // destroyed objects are passed over, so an inactive child is still returned. If several
        // objects share a name, the last one wins.
        for (auto& scene : world->scenes())
            for (auto& root : scene->roots())
                if (!root->destroyed() && root->activeInHierarchy() && root->name() == path.substr(0, slash))
                    o = root.get();
        // Goes down one name per round. For "AdBanner/Bar/Label" the slash is at 8 and the next at
        // 12, giving "Bar"; then no slash follows and the rest, "Label", is taken. A missing part
        // makes the object null, which ends the loop and is returned.
        while (o && slash != std::string::npos) {
            size_t next = path.find('/', slash + 1);
            std::string part = path.substr(slash + 1, next == std::string::npos ? next : next - slash - 1);
            Object* child = nullptr;
            for (auto& c : o->children())
                if (!c->destroyed() && c->name() == part) child = c.get();
            o = child;
            slash = next;
        }
        return o;
    }
    void TapAt(const std::string& path) {
        Object* o = At(path);
        ASSERT_NE(o, nullptr) << path;
        // An overlay may have been made in this very frame, and its rectangle is only right after
        // a layout pass. Without this the tap could land in the wrong place.
        Canvas::ForceUpdateCanvases();
        // The tap goes to a point on the screen, not to the button itself, so a button that is
        // covered or not yet working is not pressed by mistake.
        Tap(o->GetComponent<RectTransform>()->WorldRect().center());
    }
    std::string TextAt(const std::string& path) {
        Object* o = At(path);
        Text* t = o ? o->GetComponent<Text>() : nullptr;
        // Nothing found gives a text that names the path, so a failed comparison shows what was
        // missing.
        return t ? t->text() : "<none at " + path + ">";
    }
    // Loads a full-screen ad of the unit and shows it.
    void LoadAndShow(AdFormat format) {
        // Any format but Interstitial is treated as a rewarded video, so this is not for banners.
        if (format == AdFormat::Interstitial)
            net->RequestInterstitialAd(kUnit);
        else
            net->RequestRewardedVideo(kUnit);
        // Just past the 0.5 seconds of latency from SetUp, so the ad is ready when it is shown.
        Seconds(0.6);
        if (format == AdFormat::Interstitial)
            net->ShowInterstitialAd(kUnit);
        else
            net->ShowRewardedVideo(kUnit);
        // One frame runs after the call to show, before the test looks at the overlay.
        Tick();
    }

    // Borrowed: the network is shared, and the fixture does not delete it.
    LocalAdNetwork* net = nullptr;
};

TEST_F(LocalAdNetworkTest, TheSetUpEndsAFewFramesAfterItBegins) {
    int done = 0;
    net->OnSdkInitialized.Add([&] { done++; });
    net->InitializeSdk(kUnit);
    net->InitializeSdk(kUnit);  // a second start changes nothing
    // Stops one frame short of the set-up's length, so the next tick is the one that must end it.
    Tick(net->settings().setupFrames - 1);
    EXPECT_FALSE(net->IsSdkInitialized());
    Tick();
    EXPECT_TRUE(net->IsSdkInitialized());
    // Further frames would bring a second event if the repeated start had begun a set-up of its
    // own. The counter must still be 1.
    Tick(5);
    EXPECT_EQ(done, 1);
}

// Each format's request is answered after the latency: with an ad when the fill rate gives
// one, else with the configured error text.
TEST_F(LocalAdNetworkTest, RequestsAreAnsweredAfterTheLatencyAsTheFillRateSays) {
    struct Case {
        AdFormat format;
        double fill;
    };
    for (Case c : {Case{AdFormat::Banner, 1}, Case{AdFormat::Banner, 0}, Case{AdFormat::Interstitial, 1},
                   Case{AdFormat::Interstitial, 0}, Case{AdFormat::RewardedVideo, 1},
                   Case{AdFormat::RewardedVideo, 0}}) {
        SCOPED_TRACE(AdFormatName(c.format) + " fill " + std::to_string(c.fill));
        // Each case needs a network that starts over: the request count below is 1 only if no
        // earlier case's request is left. The framework has already called SetUp once and calls
        // TearDown at the end, so tearing down first keeps the calls in pairs.
        TearDown();
        SetUp();
        AdBehaviour b;
        b.fillRate = c.fill;
        b.loadLatencySeconds = 2;
        b.error = "Nothing to show here";
        net->SetBehaviour(c.format, b);
        int loaded = 0;
        std::string error;
        auto fail = [&](std::string, std::string e) { error = e; };
        // A banner of height 50 adds 1 and any other height adds 100, so a wrong height fails the
        // same check that counts the answers.
        net->OnBannerLoaded.Add([&](std::string, float h) { loaded += h == 50 ? 1 : 100; });
        net->OnInterstitialLoaded.Add([&](std::string) { loaded++; });
        net->OnRewardedVideoLoaded.Add([&](std::string) { loaded++; });
        net->OnBannerFailed.Add(fail);
        net->OnInterstitialFailed.Add(fail);
        net->OnRewardedVideoFailed.Add(fail);
        if (c.format == AdFormat::Banner)
            net->RequestBanner(kUnit, BannerPosition::BottomCenter, 320, 50);
        else if (c.format == AdFormat::Interstitial)
            net->RequestInterstitialAd(kUnit);
        else
            net->RequestRewardedVideo(kUnit);
        // 114 frames, short of the latency's 120: neither an ad nor an error may have come yet.
        // The 12 frames after it bring the total to 126, past the answer.
        Seconds(1.9);
        EXPECT_EQ(loaded, 0);
        EXPECT_EQ(error, "");
        Seconds(0.2);
        EXPECT_EQ(loaded, c.fill > 0 ? 1 : 0);
        EXPECT_EQ(error, c.fill > 0 ? "" : "Nothing to show here");
        if (c.format == AdFormat::Interstitial) {
            EXPECT_EQ(net->IsInterstitialReady(kUnit), c.fill > 0);
        }
        if (c.format == AdFormat::RewardedVideo) {
            EXPECT_EQ(net->HasRewardedVideo(kUnit), c.fill > 0);
        }
        // A request is recorded whether or not it was filled.
        ASSERT_EQ(net->requests().size(), 1u);
        EXPECT_EQ(net->requests()[0].adUnitId, kUnit);
    }
}

TEST_F(LocalAdNetworkTest, TheSettingsComeFromThePreferencesWithinBounds) {
    const std::string dir = MakeTempDir("dg-ads-prefs");
    ASSERT_FALSE(dir.empty());
    {
        // The inner block closes the preferences before their directory is removed.
        Preferences prefs(dir + "/prefs.db");
        // Nothing is stored yet, so these are the defaults: always filled, after one second, with
        // "No fill" as the error.
        AdNetworkSettings s = AdNetworkSettings::FromPreferences(prefs);
        EXPECT_EQ(s.rewardedVideo.fillRate, 1);
        EXPECT_EQ(s.rewardedVideo.loadLatencySeconds, 1);
        EXPECT_EQ(s.rewardedVideo.error, "No fill");
        // Values out of bounds are brought to the nearest bound: a fill rate of 7 becomes 1 and
        // one of -1 becomes 0, and 3600 seconds become 60. One set of keys serves the three
        // formats, so the checks read a different format each time.
        prefs.SetFloat(AdNetworkSettings::kFillRateKey, 7);
        prefs.SetFloat(AdNetworkSettings::kLatencyKey, 3600);
        prefs.SetString(AdNetworkSettings::kErrorKey, "Server says no");
        // The settings are a copy made at the time of the call, so they must be read again after
        // the preferences change.
        s = AdNetworkSettings::FromPreferences(prefs);
        EXPECT_EQ(s.banner.fillRate, 1);
        EXPECT_EQ(s.interstitial.loadLatencySeconds, 60);
        EXPECT_EQ(s.rewardedVideo.error, "Server says no");
        prefs.SetFloat(AdNetworkSettings::kFillRateKey, -1);
        EXPECT_EQ(AdNetworkSettings::FromPreferences(prefs).banner.fillRate, 0);
    }
    std::filesystem::remove_all(dir);
}

TEST_F(LocalAdNetworkTest, AVideoWatchedToTheEndRewardsThenClosesOnTheCloseButton) {
    // One list for the three events, so it shows their order as well as their number: impression,
    // reward, closed.
    std::vector<std::string> told;
    net->OnRewardedVideoReceivedReward.Add(
        [&](std::string, std::string name, float n) { told.push_back("reward " + name); });
    net->OnRewardedVideoClosed.Add([&](std::string) { told.push_back("closed"); });
    net->OnImpressionTracked.Add(
        [&](std::string, AdImpressionData d) { told.push_back("impression " + d.adUnitFormat); });
    LoadAndShow(AdFormat::RewardedVideo);
    ASSERT_NE(At("AdRewardedVideo"), nullptr);
    EXPECT_EQ(told, (std::vector<std::string>{"impression Rewarded Video"}));
    EXPECT_EQ(TextAt("AdRewardedVideo/Panel/Countdown"), "Reward in 5");
    EXPECT_EQ(TextAt("AdRewardedVideo/Panel/Close/Label"), "Skip");
    EXPECT_FALSE(net->HasRewardedVideo(kUnit));  // shown: the next one needs its own load
    // Just past the five seconds of the countdown. The reward is given when the countdown ends and
    // does not wait for the close button, whose label changes from "Skip" to "Close" at the same
    // point.
    Seconds(5.1);
    EXPECT_EQ(TextAt("AdRewardedVideo/Panel/Countdown"), "Reward received");
    EXPECT_EQ(TextAt("AdRewardedVideo/Panel/Close/Label"), "Close");
    TapAt("AdRewardedVideo/Panel/Close");
    Tick();
    EXPECT_EQ(told, (std::vector<std::string>{"impression Rewarded Video", "reward Coins", "closed"}));
    EXPECT_EQ(At("AdRewardedVideo"), nullptr);
}

TEST_F(LocalAdNetworkTest, ASkipBeforeTheEndClosesTheVideoWithoutAReward) {
    int rewards = 0, closed = 0;
    net->OnRewardedVideoReceivedReward.Add([&](std::string, std::string, float) { rewards++; });
    net->OnRewardedVideoClosed.Add([&](std::string) { closed++; });
    LoadAndShow(AdFormat::RewardedVideo);
    // Two of the five seconds have passed, so the button still skips.
    Seconds(2);
    TapAt("AdRewardedVideo/Panel/Close");
    // Runs well past the moment the reward would have come, so a countdown that went on after the
    // skip would be caught here.
    Seconds(6);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(At("AdRewardedVideo"), nullptr);
}

TEST_F(LocalAdNetworkTest, AnInterstitialClosesOnlyOnceItsCloseButtonWorks) {
    int dismissed = 0, clicked = 0;
    net->OnInterstitialDismissed.Add([&](std::string) { dismissed++; });
    net->OnInterstitialClicked.Add([&](std::string) { clicked++; });
    LoadAndShow(AdFormat::Interstitial);
    ASSERT_NE(At("AdInterstitial"), nullptr);
    EXPECT_EQ(TextAt("AdInterstitial/Panel/Countdown"), "Close in 2");
    // A tap on the ad counts as a click and leaves the overlay open; the close button's countdown
    // goes on.
    TapAt("AdInterstitial/Panel/Ad");
    EXPECT_EQ(clicked, 1);
    Seconds(1);
    // About one second into a countdown of two: the button is there, but a tap on it must do
    // nothing.
    TapAt("AdInterstitial/Panel/Close");
    Tick();
    EXPECT_EQ(dismissed, 0);
    EXPECT_NE(At("AdInterstitial"), nullptr);
    // Now about 2.1 seconds in, so the same tap that was ignored before closes the ad.
    Seconds(1.1);
    TapAt("AdInterstitial/Panel/Close");
    Tick();
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(At("AdInterstitial"), nullptr);
}

TEST_F(LocalAdNetworkTest, ShowingWhatIsNotReadyFailsAndAReadyAdExpires) {
    std::vector<std::string> told;
    net->OnRewardedVideoFailedToPlay.Add(
        [&](std::string, std::string e) { told.push_back("play failed: " + e); });
    net->OnInterstitialExpired.Add([&](std::string) { told.push_back("expired"); });
    // Nothing was requested for this unit, so the failure must be told through the event, and no
    // overlay may appear.
    net->ShowRewardedVideo(kUnit);
    Tick(2);
    net->RequestInterstitialAd(kUnit);
    Seconds(0.6);
    // The ad was ready after 0.6 seconds. Expiring takes it away, so the unit is no longer ready
    // and would need a new request.
    net->Expire(kUnit);
    EXPECT_FALSE(net->IsInterstitialReady(kUnit));
    EXPECT_EQ(told, (std::vector<std::string>{"play failed: No ad is ready to show", "expired"}));
    EXPECT_EQ(At("AdRewardedVideo"), nullptr);
}

TEST_F(LocalAdNetworkTest, TheBannerSitsAtTheBottomCentreHidesAndRefreshesWhileShown) {
    int loads = 0, clicks = 0;
    net->OnBannerLoaded.Add([&](std::string, float) { loads++; });
    net->OnBannerClicked.Add([&](std::string) { clicks++; });
    net->RequestBanner(kUnit, BannerPosition::BottomCenter, 320, 50);
    Seconds(0.6);
    ASSERT_EQ(loads, 1);
    ASSERT_TRUE(net->IsBannerShown());
    // The bar's rectangle is read directly here, so the layout has to be brought up to date first,
    // as TapAt does for itself.
    Canvas::ForceUpdateCanvases();
    Rect r = At("AdBanner/Bar")->GetComponent<RectTransform>()->WorldRect();
    // 540 x 960 against the 360 x 640 the bar is measured in: everything at 1.5 times.
    EXPECT_NEAR(r.width, 480, 1);
    // The requested 320 x 50 becomes 480 x 75 at that scale. The centre is at half of 540, and the
    // lower edge lies on the bottom of the screen.
    EXPECT_NEAR(r.height, 75, 1);
    EXPECT_NEAR(r.center().x, 270, 1);
    EXPECT_NEAR(r.yMin(), 0, 1);
    EXPECT_NE(TextAt("AdBanner/Bar/Label"), "");
    TapAt("AdBanner/Bar");
    EXPECT_EQ(clicks, 1);

    Seconds(30);
    EXPECT_EQ(net->requests().size(), 2u);  // refreshed once
    // The refresh is a request like the first one, so its answer needs the latency to pass before
    // the second load is counted.
    Seconds(1);
    EXPECT_EQ(loads, 2);
    net->ShowBanner(kUnit, false);
    Tick();
    EXPECT_EQ(At("AdBanner"), nullptr);  // inactive
    // Longer than the 30 seconds that brought a refresh above, so one would have shown up in the
    // count.
    Seconds(40);
    EXPECT_EQ(net->requests().size(), 2u);  // a hidden banner does not refresh
    net->ShowBanner(kUnit, true);
    // Shown again but with refreshing turned off: the count stays at 2 for another 40 seconds, and
    // the banner stays up with what it has.
    net->SetAutorefresh(kUnit, false);
    Seconds(40);
    EXPECT_EQ(net->requests().size(), 2u);
    EXPECT_TRUE(net->IsBannerShown());
}

// The network tells each impression on the main thread and again from its own thread, with
// the same id, and plausible data.
TEST_F(LocalAdNetworkTest, ImpressionsAreToldOnTheMainThreadAndAgainFromAnother) {
    // Guards the list, which is filled from the main thread and from the network's thread while
    // the test reads it.
    std::mutex mu;
    std::vector<std::pair<std::thread::id, std::string>> heard;
    const std::thread::id main = std::this_thread::get_id();
    AdImpressionData first;
    net->OnImpressionTracked.Add([&](std::string, AdImpressionData d) {
        // Written outside the lock, because this handler and the checks at the end both run on the
        // main thread. The first thread id checked below confirms that for the handler.
        first = d;
        std::lock_guard<std::mutex> lock(mu);
        heard.push_back({std::this_thread::get_id(), d.impressionId});
    });
    int token = net->SubscribeImpressionTrackedOnThread([&](const std::string&, const AdImpressionData& d) {
        std::lock_guard<std::mutex> lock(mu);
        heard.push_back({std::this_thread::get_id(), d.impressionId});
    });
    LoadAndShow(AdFormat::Interstitial);
    // Runs the world until both reports are in, as the second comes at a time of its own. The
    // condition takes the lock anew for each look; holding it throughout would keep the other
    // thread from adding its entry.
    EXPECT_TRUE(RunUntil(*world, nullptr, [&] {
        std::lock_guard<std::mutex> lock(mu);
        return heard.size() == 2;
    }));
    // The callback refers to the mutex and the list of this test, so it is withdrawn before they
    // go out of scope.
    net->UnsubscribeImpressionTrackedOnThread(token);
    std::lock_guard<std::mutex> lock(mu);
    ASSERT_EQ(heard.size(), 2u);
    // The main thread's report comes first, and the equal ids show that the two are one impression
    // told twice.
    EXPECT_EQ(heard[0].first, main);
    EXPECT_NE(heard[1].first, main);
    EXPECT_EQ(heard[0].second, heard[1].second);
    EXPECT_FALSE(first.impressionId.empty());
    EXPECT_TRUE(first.hasData);
    EXPECT_EQ(first.adUnitId, kUnit);
    // An interstitial goes by "Fullscreen" in its impression data, not by the name of its format.
    EXPECT_EQ(first.adUnitFormat, "Fullscreen");
    EXPECT_EQ(first.currency, "USD");
    // The revenue may be absent, so it must be known to be there before it is read. The bounds ask
    // only for a plausible amount: above zero and below 0.1.
    ASSERT_TRUE(first.publisherRevenue);
    EXPECT_GT(*first.publisherRevenue, 0);
    EXPECT_LT(*first.publisherRevenue, 0.1);
    EXPECT_EQ(first.networkName, LocalAdNetwork::kNetworkName);
    EXPECT_EQ(first.country.size(), 2u);
}

}  // namespace
}  // namespace onlinetest
