#pragma once
// The ads mediator. No ad network is linked into this build, so no interstitial or reward
// video ever loads: a show request is answered at once as the mediator answers one that
// finds nothing ready (an interstitial's close callback at once; a reward video's result
// false, then its close callback). Availability listeners are kept and told when the
// reward-video state changes.
#include <functional>

#include "engine/core/Multicast.h"
#include "engine/core/TypeRegistry.h"
#include "shell/utilities/SingletonPersistent.h"

class MopubMediation : public Orvane::Utilities::SingletonPersistent<MopubMediation> {
    DG_COMPONENT("MopubMediation")
public:
    bool IsRewardedVideoReady() const { return isRewardedVideoReady; }
    void ShowRewardedVideo(std::function<void(bool)> rewardedCallback, std::function<void()> closedCallback);
    void ShowInterstitial(std::function<void()> callbackClosed);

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

private:
    bool isRewardedVideoReady = false;
    engine::Multicast<bool> rewardedVideoLoadedCallback;
};
