// The mediator's set-up, loading, retries, banner and ads on and off.
#include "services/ads/MopubMediation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Numbers.h"
#include "engine/core/Time.h"
#include "engine/online/HandOff.h"
#include "engine/online/LocalAdNetwork.h"
#include "services/analytics/TrackingManager.h"
#include "shell/orvane/Logger.h"

DG_REGISTER_COMPONENT(MopubMediation)

using engine::online::LocalAdNetwork;
using Orvane::Logger;
using Orvane::SDK::TrackingManager;

namespace {
const std::string& First(const std::vector<std::string>& units) {
    static const std::string none;
    return units.empty() ? none : units.front();
}
}  // namespace

const std::string& MopubMediation::BannerUnit() const { return First(_bannerAdUnits); }
const std::string& MopubMediation::InterstitialUnit() const { return First(_interstitialAdUnits); }
const std::string& MopubMediation::RewardedUnit() const { return First(_rewardedVideoAdUnits); }
LocalAdNetwork& MopubMediation::Sdk() const { return LocalAdNetwork::Shared(); }

void MopubMediation::Awake() {
    SingletonPersistent::Awake();
    if (!claimed()) return;
    // Nothing of the game calls Initialize: it follows the end of the network's set-up.
    Sdk().OnSdkInitialized.Add(this, &MopubMediation::Initialize);
    subscribedToSetup = true;
}

void MopubMediation::Start() {
    // The set-up may have ended before this mediator was made (it begins before the Game
    // scene loads).
    if (claimed() && !_isInitialized && Sdk().IsSdkInitialized()) Initialize();
}

void MopubMediation::OnDestroy() {
    if (LocalAdNetwork* n = LocalAdNetwork::Existing())
        if (threadImpressionToken) n->UnsubscribeImpressionTrackedOnThread(threadImpressionToken);
}

void MopubMediation::BeginSdkSetup() {
    MopubMediation* m = Instance();
    LocalAdNetwork::Shared().InitializeSdk(m ? m->RewardedUnit() : std::string());
}

void MopubMediation::Initialize() {
    if (_isInitialized) return;
    Sdk().LoadPluginsForAdUnits({BannerUnit(), InterstitialUnit(), RewardedUnit()});
    banCount = intCount = rvCount = 0;
    lastBanCount = lastIntCount = lastRVCount = -1;
    SetupBanner();
    SetupInterstitial();
    SetupRewardedVideo();
    SubscribeImpressions();
    _isInitialized = true;
}

std::string MopubMediation::MediationText() const { return Sdk().AdapterConfigurationText(); }

void MopubMediation::SetAdsFrequency(const Orvane::AdsFrequencyDef* def) {
    if (!def) return;
    AdsFrequency = *def;
    // A configuration that leaves these out would retry without pause, or never wait.
    if (AdsFrequency.NumOfRetry == 0) AdsFrequency.NumOfRetry = 3;
    if (AdsFrequency.WaitingTime == 0) AdsFrequency.WaitingTime = 300;
    if (AdsFrequency.RetryTime == 0) AdsFrequency.RetryTime = 10;
}

void MopubMediation::SetupBanner() {
    if (isBannerSetup) return;
    isBannerSetup = true;
    LocalAdNetwork& n = Sdk();
    n.OnBannerLoaded.Add(this, &MopubMediation::OnBannerLoaded);
    n.OnBannerFailed.Add(this, &MopubMediation::OnBannerFailed);
    n.OnBannerClicked.Add(this, &MopubMediation::OnBannerClicked);
    if (!isAdsTurnedOff) LoadBanner();
}

void MopubMediation::SetupInterstitial() {
    if (isInterstitialSetup) return;
    isInterstitialSetup = true;
    LocalAdNetwork& n = Sdk();
    n.OnInterstitialLoaded.Add(this, &MopubMediation::OnInterstitialLoaded);
    n.OnInterstitialFailed.Add(this, &MopubMediation::OnInterstitialFailed);
    n.OnInterstitialDismissed.Add(this, &MopubMediation::OnInterstitialDismissed);
    n.OnInterstitialExpired.Add(this, &MopubMediation::OnInterstitialExpired);
    n.OnInterstitialClicked.Add(this, &MopubMediation::OnInterstitialClicked);
    if (!isAdsTurnedOff) LoadAfter(AdsFrequency.DelayLoadInt, &MopubMediation::LoadInterstitial);
}

void MopubMediation::SetupRewardedVideo() {
    if (isRewardedVideoSetup) return;
    isRewardedVideoSetup = true;
    LocalAdNetwork& n = Sdk();
    n.OnRewardedVideoLoaded.Add(this, &MopubMediation::OnRewardedVideoLoaded);
    n.OnRewardedVideoFailed.Add(this, &MopubMediation::OnRewardedVideoFailed);
    n.OnRewardedVideoFailedToPlay.Add(this, &MopubMediation::OnRewardedVideoFailedToPlay);
    n.OnRewardedVideoClosed.Add(this, &MopubMediation::OnRewardedVideoClosed);
    n.OnRewardedVideoExpired.Add(this, &MopubMediation::OnRewardedVideoExpired);
    n.OnRewardedVideoReceivedReward.Add(this, &MopubMediation::OnRewardedVideoReceivedReward);
    n.OnRewardedVideoClicked.Add(this, &MopubMediation::OnRewardedVideoClicked);
    // Reward videos load also with ads off: they are the player's own choice.
    LoadAfter(AdsFrequency.DelayLoadRV, &MopubMediation::LoadRewardedVideo);
}

void MopubMediation::SubscribeImpressions() {
    if (impressionsSubscribed) return;
    impressionsSubscribed = true;
    engine::Ref<MopubMediation> self(this);
    using engine::online::AdImpressionData;
    Sdk().OnImpressionTracked.Add([self](std::string unit, AdImpressionData data) {
        if (MopubMediation* m = self.Get()) m->OnImpressionTrackedEvent(unit, data);
    });
    // The network tells each impression a second time from its own thread. Nothing of the
    // mediator or the tracker is touched there: the call goes to the main thread, where the
    // impression's id makes the second hearing a no-op.
    threadImpressionToken = Sdk().SubscribeImpressionTrackedOnThread(
        [self](const std::string& unit, const AdImpressionData& data) {
            engine::online::HandOff::Post([self, unit, data] {
                if (MopubMediation* m = self.Get()) m->OnImpressionTrackedEvent(unit, data);
            });
        });
}

// ---- loading

void MopubMediation::RecordRequest(int count, int& lastCount, double& timer) {
    if (lastCount < count) {
        lastCount = count;
        timer = engine::Time::realtimeSinceStartup();
    }
}

std::string MopubMediation::SecondsPart(double since) {
    // The load and impression events carry the seconds part (0-59) of the wait, not the
    // whole wait: a load that took 75 s reports 15. The analytics reports are read that way,
    // so the value stays as it always was.
    const long long whole = static_cast<long long>(std::floor(std::max(0.0, since)));
    return std::to_string(whole % 60);
}

void MopubMediation::LoadBanner() {
    RecordRequest(banCount, lastBanCount, banReqTimer);
    Sdk().RequestBanner(BannerUnit(), engine::online::BannerPosition::BottomCenter, BANNER_WIDTH,
                        BANNER_HEIGHT);
}

void MopubMediation::LoadInterstitial() {
    Logger::Important("[MoPub Mediation]Request Load Interstitial");
    if (Sdk().IsInterstitialReady(InterstitialUnit())) return;
    RecordRequest(intCount, lastIntCount, intReqTimer);
    Sdk().RequestInterstitialAd(InterstitialUnit());
}

void MopubMediation::LoadRewardedVideo() {
    RecordRequest(rvCount, lastRVCount, rvReqTimer);
    Sdk().RequestRewardedVideo(RewardedUnit(), {}, 99999, 99999, {});
}

engine::Routine MopubMediation::DelayedLoad(double seconds, void (MopubMediation::*load)()) {
    if (seconds > 0) co_await engine::WaitSeconds(seconds);
    while (isAppPaused) co_await engine::NextFrame();
    (this->*load)();
}

void MopubMediation::LoadAfter(double seconds, void (MopubMediation::*load)()) {
    if (seconds <= 0 && !isAppPaused) {
        (this->*load)();
        return;
    }
    StartRoutine(DelayedLoad(seconds, load));
}

double MopubMediation::RetryDelay(int& retryCount, bool resetAtLimit) const {
    retryCount++;
    // The banner waits long once its count reaches the limit; the full-screen formats once
    // it passes it (10, 10, 300 against 10, 10, 10, 300 with three retries).
    const bool longWait =
        resetAtLimit ? retryCount >= AdsFrequency.NumOfRetry : retryCount > AdsFrequency.NumOfRetry;
    if (!longWait) return AdsFrequency.RetryTime;
    retryCount = 0;
    return AdsFrequency.WaitingTime;
}

// ---- banner

void MopubMediation::OnBannerLoaded(std::string unit, float height) {
    Logger::Important("Banner Load with height: " + engine::Numbers::Format(height), TAG);
    TrackingManager::Instance()->SendEvent("loaded_banner",
                                           SecondsPart(engine::Time::realtimeSinceStartup() - banReqTimer),
                                           std::to_string(banCount));
    _loadedBannerAdUnit = unit;
    isBannerLoaded = true;
    if (!shouldShowBanner || isAppPaused)
        Sdk().ShowBanner(unit, false);
    else
        ShowBanner();
}

void MopubMediation::OnBannerFailed(std::string unit, std::string error) {
    Logger::Error(error, BANNER_TAG);
    LoadAfter(RetryDelay(bannerRetryCount, true), &MopubMediation::LoadBanner);
}

void MopubMediation::OnBannerClicked(std::string unit) {
    Logger::Important("Banner Clicked", TAG);
    TrackingManager::Instance()->SendEvent("clicked_banner", unit);
}

void MopubMediation::ShowBanner() {
    if (isAdsTurnedOff) return;
    if (isBannerLoaded && !isAppPaused) Sdk().ShowBanner(_loadedBannerAdUnit, true);
    shouldShowBanner = true;
}

void MopubMediation::HideBanner() {
    shouldShowBanner = false;
    if (isBannerLoaded) Sdk().ShowBanner(_loadedBannerAdUnit, false);
}

void MopubMediation::SetBannerAutorefresh(bool value) { Sdk().SetAutorefresh(BannerUnit(), value); }

void MopubMediation::OnApplicationPause(bool paused) {
    isAppPaused = paused;
    if (paused) {
        // Hidden at the network only: the game still wants it back.
        if (shouldShowBanner && isBannerLoaded) Sdk().ShowBanner(_loadedBannerAdUnit, false);
    } else if (shouldShowBanner) {
        ShowBanner();
    }
}

// ---- ads off and on

void MopubMediation::TurnOffAds() {
    if (isAdsTurnedOff) return;
    isAdsTurnedOff = true;
    HideBanner();
}

void MopubMediation::TurnOnAds() {
    if (!isAdsTurnedOff) return;
    isAdsTurnedOff = false;
    StopRoutine(waitingInterstitial);
    InterstitialClosedCallback = nullptr;
    interstitalRetryCount = 0;
    isShowingInterstitial = false;
    // Before the network's set-up has ended there is nothing to load yet: the set-up loads both.
    if (!_isInitialized) return;
    if (isBannerLoaded)
        ShowBanner();
    else
        LoadBanner();
    LoadInterstitial();
}
