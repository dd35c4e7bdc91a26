/*
 * Both buttons end in OnClose, which closes the prompt and hands control on through closeCallback;
 * rating first logs an event and opens the store page for this package.
 */
#include "screens/result/RateView.h"

#include "engine/platform/DeviceFacts.h"
#include "engine/platform/UrlOpener.h"
#include "screens/common/ScreenLinks.h"
#include "services/promo/CrossPromo.h"

DG_REGISTER_COMPONENT(RateView)

void RateView::Awake() {
    UIView::Awake();
    screens::OnClick(rateButton, this, &RateView::OnRate);
    screens::OnClick(closeButton, this, &RateView::OnClose);
}

void RateView::OnRate() {
    screens::PlaySound(SoundIDs::SFX_SELECT);
    screens::SendEvent("android_rating");
    engine::UrlOpener::Open(std::string(Orvane::CrossPromo::STORE_LINK) + engine::DeviceFacts::PackageId());
    OnClose();
}

void RateView::OnClose() {
    screens::PlaySound(SoundIDs::SFX_BACK);
    UIView::OnClose();
    // A second tap while the prompt closes must not open a second win screen.
    std::function<void()> callback;
    // Emptying the member before the call also covers a callback that leads back into OnClose.
    callback.swap(closeCallback);
    if (callback) callback();
}
