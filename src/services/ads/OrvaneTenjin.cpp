/*
 * Connects the attribution client whenever Init or a return to the foreground finds the device
 * online, and subscribes it to ad impressions once.
 */
#include "services/ads/OrvaneTenjin.h"

#include "engine/online/AttributionClient.h"
#include "services/identity/OrvaneSDK.h"

DG_REGISTER_COMPONENT(OrvaneTenjin)

void OrvaneTenjin::SetOnlineCheck(bool (*check)()) { onlineCheck = check; }

bool OrvaneTenjin::IsOnline() {
    return onlineCheck ? onlineCheck() : Orvane::SDK::OrvaneSDK::IsInternetConnected();
}

void OrvaneTenjin::Init() {
    // Offline, isSubscribed stays false, so a later Init can still subscribe; connecting has no
    // such flag and repeats.
    if (!IsOnline()) return;
    ConnectTenjin();
    SubscribeMopub();
}

engine::online::AttributionClient& OrvaneTenjin::getTenjinInstance() const {
    return engine::online::AttributionClient::ForKey(tenjinAPIKey);
}

void OrvaneTenjin::ConnectTenjin() { getTenjinInstance().Connect(); }

void OrvaneTenjin::SubscribeMopub() {
    if (isSubscribed) return;
    isSubscribed = true;
    getTenjinInstance().SubscribeAdImpressions();
}

void OrvaneTenjin::OnApplicationPause(bool paused) {
    if (!paused && IsOnline()) ConnectTenjin();
}
