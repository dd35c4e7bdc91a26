// The mediator's full-screen formats and impression reports.
#include <algorithm>
#include <chrono>

#include "engine/core/Time.h"
#include "engine/online/LocalAdNetwork.h"
#include "engine/platform/DeviceFacts.h"
#include "services/ads/MopubMediation.h"
#include "services/analytics/TrackingManager.h"
#include "services/identity/DeviceInfo.h"
#include "shell/orvane/Logger.h"

using Orvane::Logger;
using Orvane::SDK::TrackingManager;

namespace {
void Send(const std::string& name, const std::string& value = {}, const std::string& level = {}) {
    TrackingManager::Instance()->SendEvent(name, value, level);
}
// Real time, so the close limit, the reward wait and the load times sent to analytics are all
// measured on one clock.
double Now() { return engine::Time::realtimeSinceStartup(); }
}  // namespace

// ---- interstitial

void MopubMediation::ShowInterstitial(std::function<void()> callbackClosed) {
    // A show needs three things: no interstitial already on screen, ads not turned off and a
    // loaded ad. If one is missing, the callback runs at the bottom, before this method returns.
    if (!isShowingInterstitial && !isAdsTurnedOff && Sdk().IsInterstitialReady(InterstitialUnit())) {
        InterstitialClosedCallback = std::move(callbackClosed);
        interstitalRetryCount = 0;
        Sdk().ShowInterstitialAd(InterstitialUnit());
        isShowingInterstitial = true;
        // A routine left from an earlier show would act on this show's flag and callback, so it is
        // stopped before the new one starts.
        StopRoutine(waitingInterstitial);
        waitingInterstitial = StartRoutine(WaitingInterstitialClose());
        return;
    }
    // The caller's flow never waits for an ad that cannot come.
    if (callbackClosed) callbackClosed();
}

// Carries one show to its end. The network's handlers only clear isShowingInterstitial; this
// routine notices that, runs the caller's callback and schedules the next load, so a close, a
// failed show and the time limit all end the same way.
engine::Routine MopubMediation::WaitingInterstitialClose() {
    const double shownAt = Now();
    while (isShowingInterstitial) {
        // A network that never reports the close would hold the caller (a lost level's
        // reload) for good: after this long the flow goes on without it.
        if (Now() - shownAt >= INTERSTITIAL_CLOSE_LIMIT) {
            Logger::Error("no close of the interstitial was reported in 120 s; the game goes on",
                          INTERSTITIAL_TAG);
            isShowingInterstitial = false;
            break;
        }
        co_await engine::NextFrame();
    }
    // The callback leaves the member before it runs, so it runs once per show and the member is
    // already empty during the call.
    std::function<void()> callback = std::move(InterstitialClosedCallback);
    InterstitialClosedCallback = nullptr;
    if (callback) callback();
    LoadAfter(AdsFrequency.Interstitial, &MopubMediation::LoadInterstitial);
}

void MopubMediation::OnInterstitialLoaded(std::string unit) {
    // The time runs from the first load request after the last impression, so failed tries in
    // between count towards it. The level is the number of interstitial impressions so far: the
    // first ad of a run reports 0.
    Send("loaded_interstitial", SecondsPart(Now() - intReqTimer), std::to_string(intCount));
    Logger::Important("Ad loaded at " + unit, INTERSTITIAL_TAG);
}

void MopubMediation::OnInterstitialFailed(std::string unit, std::string error) {
    Logger::Error(unit + " - " + error, INTERSTITIAL_TAG);
    if (isShowingInterstitial) {
        // The show itself failed: nothing will be dismissed, the caller goes on now.
        isShowingInterstitial = false;
        return;
    }
    if (isAdsTurnedOff) return;
    LoadAfter(RetryDelay(interstitalRetryCount, false), &MopubMediation::LoadInterstitial);
}

void MopubMediation::OnInterstitialDismissed(std::string unit) {
    Send("closed_interstitial");
    Logger::Important("[MoPub Mediation]InterstitialAdClosed");
    isShowingInterstitial = false;
}

void MopubMediation::OnInterstitialExpired(std::string unit) {
    Logger::Error(unit + " is expired", INTERSTITIAL_TAG);
    isShowingInterstitial = false;
    if (!isAdsTurnedOff) LoadAfter(AdsFrequency.DelayLoadInt, &MopubMediation::LoadInterstitial);
}

void MopubMediation::OnInterstitialClicked(std::string unit) { Send("clicked_interstitial", unit); }

// ---- reward video

void MopubMediation::TriggerRewardedLoadedCallback(bool value) { rewardedVideoLoadedCallback.Invoke(value); }

// Starts a loaded video or refuses at once. A refusal calls rewardedCallback with false first and
// closedCallback second; after a real show the order is reversed, because the reward may be told
// later than the close.
void MopubMediation::ShowRewardedVideo(std::function<void(bool)> rewardedCallback,
                                       std::function<void()> closedCallback) {
    if (!isRewardedVideoShowing && isRewardedVideoReady) {
        if (LoadingEvent) LoadingEvent->Raise(true);
        // The video is used up from here on: another call is refused until OnRewardedVideoLoaded
        // sets the flag again, even after this one has closed.
        isRewardedVideoReady = false;
        rewardedVideoCallback = std::move(rewardedCallback);
        rewardedVideoClosedCallback = std::move(closedCallback);
        // Both flags are set before the network is called, so a report that arrives during that
        // call is not overwritten.
        isRewardedVideoShowing = true;
        isRewardedCallbackReturn = false;
        Sdk().ShowRewardedVideo(_loadedRVAdUnit.empty() ? RewardedUnit() : _loadedRVAdUnit);
        StopRoutine(waitingRewardedVideo);
        waitingRewardedVideo = StartRoutine(WaitingRewardedVideo());
        TriggerRewardedLoadedCallback(false);
        return;
    }
    if (rewardedCallback) rewardedCallback(false);
    if (closedCallback) closedCallback();
}

// Waits for the end of the show, runs the closed callback, then waits for the reward. Example: a
// reward 2 s after the close ends the second loop and gives true; with none after 3 s the result
// is false. A video that failed to play skips the second wait.
engine::Routine MopubMediation::WaitingRewardedVideo() {
    while (isRewardedVideoShowing) co_await engine::NextFrame();
    std::function<void()> closed = std::move(rewardedVideoClosedCallback);
    rewardedVideoClosedCallback = nullptr;
    if (closed) closed();
    // Some networks tell the reward just after the close.
    const double closedAt = Now();
    while (!isRewardedCallbackReturn && !isRewardedFailedToDisplay) {
        if (Now() - closedAt >= REWARD_WAIT_SECONDS) {
            isRewardedFailedToDisplay = true;
            break;
        }
        co_await engine::NextFrame();
    }
    if (LoadingEvent) LoadingEvent->Raise(false);
    std::function<void(bool)> result = std::move(rewardedVideoCallback);
    rewardedVideoCallback = nullptr;
    // The loop ends either with a reward or with the failure flag set, so no failure means the
    // reward was earned. The flag is cleared here for the next video, since ShowRewardedVideo does
    // not reset it.
    const bool rewarded = !isRewardedFailedToDisplay;
    isRewardedFailedToDisplay = false;
    if (result) result(rewarded);
    LoadRewardedVideo();
}

void MopubMediation::OnRewardedVideoLoaded(std::string unit) {
    isRewardedVideoReady = true;
    _loadedRVAdUnit = unit;
    Send("video_reward_availability", unit);
    Send("loaded_rewarded_video", SecondsPart(Now() - rvReqTimer), std::to_string(rvCount));
    TriggerRewardedLoadedCallback(true);
}

void MopubMediation::OnRewardedVideoFailed(std::string unit, std::string error) {
    Logger::Error(unit + " - " + error, REWARDED_TAG);
    LoadAfter(RetryDelay(rewardedRetryCount, false), &MopubMediation::LoadRewardedVideo);
}

void MopubMediation::OnRewardedVideoFailedToPlay(std::string unit, std::string error) {
    Logger::Error(unit + " - " + error, REWARDED_TAG);
    // Clearing the showing flag releases the waiting routine; the failure flag makes it report
    // false without waiting for a reward.
    isRewardedFailedToDisplay = true;
    isRewardedVideoShowing = false;
}

void MopubMediation::OnRewardedVideoClosed(std::string unit) {
    Send("closed_rewarded_video", unit);
    isRewardedVideoShowing = false;
}

void MopubMediation::OnRewardedVideoExpired(std::string unit) {
    if (!isRewardedVideoShowing && !waitingRewardedVideo) {
        // A ready video that expired unshown is gone: marking the failure here would spoil
        // the next video's result, and calling it ready would offer one that cannot play.
        isRewardedVideoReady = false;
        TriggerRewardedLoadedCallback(false);
        LoadRewardedVideo();
        return;
    }
    isRewardedFailedToDisplay = true;
    isRewardedVideoShowing = false;
}

void MopubMediation::OnRewardedVideoReceivedReward(std::string unit, std::string name, float amount) {
    Send("video_reward_received");
    isRewardedCallbackReturn = true;
}

void MopubMediation::OnRewardedVideoClicked(std::string unit) { Send("clicked_rewarded_video", unit); }

// ---- impressions

void MopubMediation::OnImpressionTrackedEvent(const std::string& adUnitId,
                                              const engine::online::AdImpressionData& data) {
    // An impression without an id cannot be recognised again, so it is counted each time it is
    // heard.
    if (!data.impressionId.empty()) {
        if (std::find(seenImpressions.begin(), seenImpressions.end(), data.impressionId) !=
            seenImpressions.end())
            return;
        seenImpressions.push_back(data.impressionId);
        // Only the latest 64 ids are kept: the 65th pushes out the oldest.
        if (seenImpressions.size() > SEEN_IMPRESSIONS) seenImpressions.pop_front();
    }
    const double now = Now();
    if (!adUnitId.empty() && adUnitId == BannerUnit()) {
        Send("impression_banner", SecondsPart(now - banReqTimer), std::to_string(banCount));
        banCount++;
    } else if (!adUnitId.empty() && adUnitId == InterstitialUnit()) {
        // The count goes out before it is raised, so the first impression reports 0, the same
        // number its load event carried.
        Send("impression_interstitial", SecondsPart(now - intReqTimer), std::to_string(intCount));
        intCount++;
    } else if (!adUnitId.empty() && adUnitId == RewardedUnit()) {
        Send("impression_rewarded_video", SecondsPart(now - rvReqTimer), std::to_string(rvCount));
        rvCount++;
    }
    // Without revenue data the impression is still counted above, but no report is posted. A unit
    // that matches none of the three is posted without being counted.
    if (!data.hasData) return;
    PostImpression(adUnitId, data);
}

int MopubMediation::ImpressionCount(const std::string& adUnitId) const {
    if (adUnitId == BannerUnit()) return banCount;
    if (adUnitId == InterstitialUnit()) return intCount;
    if (adUnitId == RewardedUnit()) return rvCount;
    return 0;
}

void MopubMediation::PostImpression(const std::string& adUnitId,
                                    const engine::online::AdImpressionData& data) {
    Orvane::SDK::TrackingImpressionEvent e;
    e.adUnitId = adUnitId;
    e.adUnitName = data.adUnitName;
    e.adUnit = data.adUnitFormat;
    e.currency = data.currency;
    // A missing revenue is sent as 0; a missing priority is sent as -1 below, which keeps it apart
    // from a real priority of 0.
    e.revenue = data.publisherRevenue.value_or(0);
    e.adNetwork = data.networkName;
    e.placement = data.networkPlacementId;
    e.adgroupPriority = data.adGroupPriority.value_or(-1);
    e.country = data.country;
    // "US" becomes "us". The parameter is unsigned char because std::tolower is undefined for
    // negative values other than EOF.
    std::transform(e.country.begin(), e.country.end(), e.country.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    e.precision = data.precision;
    e.impressions = 1;
    e.timestamp = double(std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count());
    Orvane::SDK::DeviceInfo* device = Orvane::SDK::DeviceInfo::Instance();
    e.advertisingId = device->AdvertisingID();
    e.userId = device->OVUID();
    e.mediation = "mopub";
    e.platform = "android";
    e.bundleId = engine::DeviceFacts::PackageId();
    TrackingManager::Instance()->SendImpressionData(std::move(e));
}
