#include "services/ads/MopubMediation.h"

DG_REGISTER_COMPONENT(MopubMediation)

void MopubMediation::ShowRewardedVideo(std::function<void(bool)> rewardedCallback,
                                       std::function<void()> closedCallback) {
    // Nothing is ever ready, so the request fails at once.
    if (rewardedCallback) rewardedCallback(false);
    if (closedCallback) closedCallback();
}

void MopubMediation::ShowInterstitial(std::function<void()> callbackClosed) {
    if (callbackClosed) callbackClosed();
}

void MopubMediation::TriggerRewardedLoadedCallback(bool value) { rewardedVideoLoadedCallback.Invoke(value); }
