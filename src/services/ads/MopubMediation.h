#pragma once
// The ads mediator: the banner at the bottom of the screen, interstitials between levels
// and reward videos, over the ad network (engine/online LocalAdNetwork). It decides when each
// format is loaded, retried and shown, keeps interstitials apart in time, decides whether a
// watched video earned its reward, and reports loads, impressions, clicks and closes to
// analytics.
//
// Index:
//   set-up        BeginSdkSetup, Initialize (once the network's set-up has ended), SetAdsFrequency
//   banner        ShowBanner, HideBanner, SetBannerAutorefresh
//   ads off/on    TurnOffAds, TurnOnAds (reward videos are never turned off)
//   interstitial  ShowInterstitial: the callback runs after the close, or at once when none
//                 can be shown; a close the network never reports is given up after
//                 INTERSTITIAL_CLOSE_LIMIT s of real time
//   reward video  IsRewardedVideoReady, ShowRewardedVideo, the availability listeners
//   impressions   OnImpressionTrackedEvent: heard on the main thread and again from the
//                 network's thread (handed over to the main thread); counted once by its id
//
// Pacing (AdsFrequencyDef, whole seconds): the first video load waits DelayLoadRV, the first
// interstitial load and the reload after an expiry DelayLoadInt, the load after an
// interstitial's close Interstitial; a failed load is retried after RetryTime, and after a
// run of NumOfRetry failures after WaitingTime. Delays run on game time and wait while the
// app is in the background.
//
// Main thread only, except the thread side of the impression subscription.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Multicast.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/online/AdImpressionData.h"
#include "services/config/AdsFrequencyDef.h"
#include "shell/events/EventChannels.h"
#include "shell/utilities/SingletonPersistent.h"

namespace engine::online {
class LocalAdNetwork;
}

class MopubMediation : public Orvane::Utilities::SingletonPersistent<MopubMediation> {
    DG_COMPONENT("MopubMediation")
public:
    static constexpr const char* TAG = "[MoPub Mediation]";
    static constexpr const char* INTERSTITIAL_TAG = "[MoPub Mediation Interstitial]";
    static constexpr const char* BANNER_TAG = "[MoPub Mediation Banner]";
    static constexpr const char* REWARDED_TAG = "[MoPub Mediation Rewarded Video]";
    static constexpr double REWARD_WAIT_SECONDS = 3;         // real time after the close
    static constexpr double INTERSTITIAL_CLOSE_LIMIT = 120;  // real time
    static constexpr float BANNER_WIDTH = 320, BANNER_HEIGHT = 50;
    static constexpr size_t SEEN_IMPRESSIONS = 64;

    // Settings of the build: one unit each, 32 lower-case hexadecimal digits; the first is used.
    std::vector<std::string> _bannerAdUnits;
    std::vector<std::string> _interstitialAdUnits;
    std::vector<std::string> _rewardedVideoAdUnits;
    // Raised with true when a reward video starts and false once its result is known; may be absent.
    std::shared_ptr<BoolEvent> LoadingEvent;

    template <class V>
    void Fields(V& v) {
        v("_bannerAdUnits", _bannerAdUnits);
        v("_interstitialAdUnits", _interstitialAdUnits);
        v("_rewardedVideoAdUnits", _rewardedVideoAdUnits);
        v("LoadingEvent", LoadingEvent);
    }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    // Starts the network's set-up; Initialize follows when it ends (the start-up's first step).
    static void BeginSdkSetup();
    void Initialize();
    bool IsInitialized() const { return _isInitialized; }
    void SetAdsFrequency(const Orvane::AdsFrequencyDef* def);
    const Orvane::AdsFrequencyDef& GetAdsFrequency() const { return AdsFrequency; }
    void SetUserID(const std::string& ovUid) {}
    // The network's adapters, for the debug console.
    std::string MediationText() const;

    void ShowBanner();
    void HideBanner();
    void SetBannerAutorefresh(bool value);
    void TurnOffAds();
    void TurnOnAds();
    bool IsAdsTurnedOff() const { return isAdsTurnedOff; }

    void ShowInterstitial(std::function<void()> callbackClosed);
    bool IsShowingInterstitial() const { return isShowingInterstitial; }

    bool IsRewardedVideoReady() const { return isRewardedVideoReady; }
    void ShowRewardedVideo(std::function<void(bool)> rewardedCallback, std::function<void()> closedCallback);
    // Adds the listener unless it is already listed.
    template <class T>
    void RegisterRewardedLoadedCallback(T* target, void (T::*method)(bool)) {
        if (!rewardedVideoLoadedCallback.Contains(engine::CallbackKey::Of(target, method)))
            rewardedVideoLoadedCallback.Add(target, method);
    }
    template <class T>
    void UnRegisterRewardedLoadedCallback(T* target, void (T::*method)(bool)) {
        rewardedVideoLoadedCallback.Remove(target, method);
    }
    // Tells every listener, in registration order.
    void TriggerRewardedLoadedCallback(bool value);
    size_t RewardedLoadedCallbackCount() const { return rewardedVideoLoadedCallback.Count(); }

    // One impression of a unit, from either notification; the second hearing of an
    // impression id is dropped.
    void OnImpressionTrackedEvent(const std::string& adUnitId, const engine::online::AdImpressionData& data);
    int ImpressionCount(const std::string& adUnitId) const;

private:
    const std::string& BannerUnit() const;
    const std::string& InterstitialUnit() const;
    const std::string& RewardedUnit() const;
    engine::online::LocalAdNetwork& Sdk() const;

    void SetupBanner();
    void SetupInterstitial();
    void SetupRewardedVideo();
    void SubscribeImpressions();

    void LoadBanner();
    void LoadInterstitial();
    void LoadRewardedVideo();
    engine::Routine DelayedLoad(double seconds, void (MopubMediation::*load)());
    void LoadAfter(double seconds, void (MopubMediation::*load)());
    void RecordRequest(int count, int& lastCount, double& timer);
    static std::string SecondsPart(double since);
    double RetryDelay(int& retryCount, bool resetAtLimit) const;

    void OnBannerLoaded(std::string unit, float height);
    void OnBannerFailed(std::string unit, std::string error);
    void OnBannerClicked(std::string unit);
    void OnInterstitialLoaded(std::string unit);
    void OnInterstitialFailed(std::string unit, std::string error);
    void OnInterstitialDismissed(std::string unit);
    void OnInterstitialExpired(std::string unit);
    void OnInterstitialClicked(std::string unit);
    void OnRewardedVideoLoaded(std::string unit);
    void OnRewardedVideoFailed(std::string unit, std::string error);
    void OnRewardedVideoFailedToPlay(std::string unit, std::string error);
    void OnRewardedVideoClosed(std::string unit);
    void OnRewardedVideoExpired(std::string unit);
    void OnRewardedVideoReceivedReward(std::string unit, std::string name, float amount);
    void OnRewardedVideoClicked(std::string unit);

    engine::Routine WaitingInterstitialClose();
    engine::Routine WaitingRewardedVideo();
    void PostImpression(const std::string& adUnitId, const engine::online::AdImpressionData& data);

    Orvane::AdsFrequencyDef AdsFrequency;
    bool isAdsTurnedOff = false;
    std::string _loadedBannerAdUnit, _loadedRVAdUnit;
    bool _isInitialized = false;
    // Real time of the first load request after each format's last impression.
    double banReqTimer = 0, rvReqTimer = 0, intReqTimer = 0;
    int banCount = 0, intCount = 0, rvCount = 0;
    int lastBanCount = -1, lastIntCount = -1, lastRVCount = -1;
    bool isAppPaused = false;
    bool shouldShowBanner = false;
    bool isBannerLoaded = false, isBannerSetup = false;
    int bannerRetryCount = 0;
    std::function<void()> InterstitialClosedCallback;
    bool isInterstitialSetup = false, isShowingInterstitial = false;
    int interstitalRetryCount = 0;
    engine::RoutineHandle waitingInterstitial;
    bool isRewardedVideoSetup = false, isRewardedVideoReady = false;
    int rewardedRetryCount = 0;
    engine::Multicast<bool> rewardedVideoLoadedCallback;
    bool isRewardedVideoShowing = false, isRewardedCallbackReturn = false, isRewardedFailedToDisplay = false;
    std::function<void(bool)> rewardedVideoCallback;
    std::function<void()> rewardedVideoClosedCallback;
    engine::RoutineHandle waitingRewardedVideo;

    bool subscribedToSetup = false;
    bool impressionsSubscribed = false;
    int threadImpressionToken = 0;
    std::deque<std::string> seenImpressions;
};
