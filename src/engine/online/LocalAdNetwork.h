#pragma once
// The ad network as the desktop stands in for a phone's mediation SDK: local test ads that
// need no network. It answers the calls a mediator makes and raises the notifications a
// mediator listens to, on the main thread, from its own per-frame step; the impression
// notification is raised a second time from a thread of the network's own, as the phone
// SDK does.
//
//   - Set-up (InitializeSdk) ends a few frames later (OnSdkInitialized).
//   - Every request is answered after the configured latency (real time) with an ad, as
//     often as the fill rate says, or with the configured error text.
//   - The banner is a 320 x 50 bar at the bottom centre of a canvas of its own, over the
//     game (BannerAd); once loaded it shows unless hidden, and refreshes itself every 30 s
//     while it shows and auto-refresh is on.
//   - An interstitial is a full-screen overlay whose close button works after 2 s; closing
//     it is its dismissal.
//   - A reward video is a full-screen overlay with a 5 s countdown: at its end the reward
//     is told, the close button then closes it; closing before the end (a skip) closes it
//     with no reward.
//   - Each ad shown tells one impression, with plausible data (FullScreenAd, BannerAd).
//   - A ready interstitial or video expires after kReadyLifetimeSeconds unshown.
//
// The settings come from the preferences (AdNetworkSettings) when the network is made;
// tests and scripts change them with SetBehaviour and read what was asked in requests().
// Main thread only, except the thread-side impression subscription's callbacks.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Multicast.h"
#include "engine/core/TypeRegistry.h"
#include "engine/online/AdFormat.h"
#include "engine/online/AdImpressionData.h"
#include "engine/online/AdNetworkSettings.h"

namespace engine::online {

class BannerAd;
class FullScreenAd;
class SerialWorker;

enum class BannerPosition { BottomCenter, TopCenter };

class LocalAdNetwork : public Component {
    DG_COMPONENT("LocalAdNetwork")
public:
    static constexpr const char* kBannerTemplate = "Online/Ads/Banner";
    static constexpr const char* kInterstitialTemplate = "Online/Ads/Interstitial";
    static constexpr const char* kRewardedVideoTemplate = "Online/Ads/RewardedVideo";
    static constexpr const char* kNetworkName = "local_test";
    static constexpr const char* kRewardName = "Coins";
    static constexpr double kReadyLifetimeSeconds = 4 * 3600;

    // The running world's network: made on first use on the persistent object "AdNetwork".
    static LocalAdNetwork& Shared();
    // The network when one was made, else null.
    static LocalAdNetwork* Existing();

    ~LocalAdNetwork() override;
    void Update() override;
    void OnDestroy() override;

    // Set-up and adapters.
    void InitializeSdk(const std::string& anyAdUnitId);
    bool IsSdkInitialized() const { return initialized_; }
    void LoadPluginsForAdUnits(const std::vector<std::string>& adUnitIds);
    // The adapters and their units, one line each (the debug console shows it).
    std::string AdapterConfigurationText() const;

    // Banners.
    void RequestBanner(const std::string& adUnitId, BannerPosition position, float width, float height);
    void ShowBanner(const std::string& adUnitId, bool show);
    void SetAutorefresh(const std::string& adUnitId, bool enabled);
    // Interstitials.
    void RequestInterstitialAd(const std::string& adUnitId);
    bool IsInterstitialReady(const std::string& adUnitId) const;
    void ShowInterstitialAd(const std::string& adUnitId);
    // Reward videos. A location of 99999 for both is an unknown one.
    void RequestRewardedVideo(const std::string& adUnitId, const std::string& keywords = {},
                              double latitude = 99999, double longitude = 99999,
                              const std::string& customerId = {});
    bool HasRewardedVideo(const std::string& adUnitId) const;
    void ShowRewardedVideo(const std::string& adUnitId);

    // Notifications, on the main thread. Errors come as readable texts.
    Multicast<> OnSdkInitialized;
    Multicast<std::string, float> OnBannerLoaded;  // unit, height
    Multicast<std::string, std::string> OnBannerFailed;
    Multicast<std::string> OnBannerClicked;
    Multicast<std::string> OnInterstitialLoaded;
    Multicast<std::string, std::string> OnInterstitialFailed;
    Multicast<std::string> OnInterstitialDismissed;
    Multicast<std::string> OnInterstitialExpired;
    Multicast<std::string> OnInterstitialClicked;
    Multicast<std::string> OnRewardedVideoLoaded;
    Multicast<std::string, std::string> OnRewardedVideoFailed;
    Multicast<std::string, std::string> OnRewardedVideoFailedToPlay;
    Multicast<std::string> OnRewardedVideoClosed;
    Multicast<std::string> OnRewardedVideoExpired;
    Multicast<std::string, std::string, float> OnRewardedVideoReceivedReward;  // unit, name, amount
    Multicast<std::string> OnRewardedVideoClicked;
    Multicast<std::string, AdImpressionData> OnImpressionTracked;
    // The same impressions again, on the network's own thread: the callback must hand what
    // it does to the main thread. Unsubscribing waits for a callback under way.
    using ThreadImpressionFn = std::function<void(const std::string&, const AdImpressionData&)>;
    int SubscribeImpressionTrackedOnThread(ThreadImpressionFn fn);
    void UnsubscribeImpressionTrackedOnThread(int token);

    // Test hooks.
    struct Request {
        AdFormat format;
        std::string adUnitId;
        double time;  // real time of the request
    };
    const std::vector<Request>& requests() const { return requests_; }
    void ClearRequests() { requests_.clear(); }
    AdNetworkSettings& settings() { return settings_; }
    void SetBehaviour(AdFormat format, const AdBehaviour& behaviour);
    // The ready interstitial or video of the unit expires now.
    void Expire(const std::string& adUnitId);
    // The next full-screen ad shown never reports its end (as a faulty adapter).
    void DropNextDismissal() { dropNextDismissal_ = true; }
    FullScreenAd* shownAd() const;
    BannerAd* bannerView() const;
    bool IsBannerShown() const;

private:
    struct Unit {
        AdFormat format = AdFormat::Banner;
        bool loading = false;
        bool ready = false;
        bool showing = false;
        int generation = 0;  // a new load makes earlier answers and expiries stale
    };
    struct Timed {
        double at;
        std::function<void()> fn;
    };

    AdBehaviour& Behaviour(AdFormat format);
    Unit& UnitFor(const std::string& adUnitId, AdFormat format);
    void After(double seconds, std::function<void()> fn);
    void RunDue();
    // Answers a request of the unit after the latency: fn(true) with an ad, fn(false) without.
    void Answer(const std::string& adUnitId, AdFormat format, std::function<void(bool filled)> fn);
    void BannerAnswered(bool filled);
    void UpdateBannerView();
    void RefreshBanner();
    bool ShowFullScreen(const std::string& adUnitId, AdFormat format);
    void FullScreenClosed(const std::string& adUnitId, AdFormat format, bool completed, bool report);
    void Impression(const std::string& adUnitId, AdFormat format);
    AdImpressionData MakeImpression(const std::string& adUnitId, AdFormat format);

    static inline Ref<LocalAdNetwork> shared_;

    AdNetworkSettings settings_;
    bool settingsRead_ = false;
    int setupFramesLeft_ = -1;
    bool initialized_ = false;
    std::vector<std::string> adapterUnits_;
    std::map<std::string, Unit> units_;
    std::vector<Timed> timed_;
    std::vector<Request> requests_;
    std::mt19937 random_{std::random_device{}()};
    long impressionCount_ = 0;

    std::string bannerUnit_;
    bool bannerLoaded_ = false;
    bool bannerHidden_ = false;
    bool bannerAutorefresh_ = true;
    bool bannerImpressionDue_ = false;
    double bannerRefreshAt_ = 0;
    int bannerCreative_ = 0;
    float bannerWidth_ = 320, bannerHeight_ = 50;
    Ref<BannerAd> bannerView_;

    Ref<FullScreenAd> shown_;
    bool dropNextDismissal_ = false;

    std::mutex threadMu_;  // guards threadListeners_ and serialises their calls
    std::map<int, ThreadImpressionFn> threadListeners_;
    int nextThreadToken_ = 0;
    std::unique_ptr<SerialWorker> worker_;
};

}  // namespace engine::online
