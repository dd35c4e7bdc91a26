/*
 * Copies the five strings of an ad into the panel's text components, skipping each whose reference
 * is empty.
 */
#include "screens/widgets/NativeAdPanel.h"

DG_REGISTER_COMPONENT(NativeAdPanel)

void NativeAdPanel::Setup(const NativeAd* ad) {
    if (!ad) return;
    auto set = [](const engine::Ref<engine::Text>& t, const std::string& value) {
        if (engine::Text* text = t.Get()) text->SetText(value);
    };
    set(advertiserName, ad->advertiserName);
    set(socialContext, ad->socialContext);
    set(body, ad->body);
    set(sponsored, ad->sponsored);
    // The label is a Text among the button's children.
    if (engine::Button* b = callToActionButton.Get())
        if (engine::Text* t = b->GetComponentInChildren<engine::Text>(true)) t->SetText(ad->callToAction);
}
