#pragma once
// Shows an item's price and takes it, in coins or by a watched reward video, before it
// calls back whoever set it up. Coins short: the coin shop opens and nothing is taken.
// A price it cannot take (free, cash, VIP, empty, or a coin price that is not a whole
// number of at least 0) hides the button. A video pays for what the callback was when the
// button was pressed.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "shell/catalogue/Price.h"

class UnlockButton : public engine::Component {
    DG_COMPONENT("UnlockButton")
public:
    engine::Ref<engine::Object> videoPanel;
    engine::Ref<engine::Object> coinPanel;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Text> coinText;
    std::function<void()> callback;

    template <class V>
    void Fields(V& v) {
        v("videoPanel", videoPanel);
        v("coinPanel", coinPanel);
        v("button", button);
        v("coinText", coinText);
    }

    void Awake() override;
    void OnDestroy() override;

    void Init(const Price& price);
    void SetCallback(std::function<void()> fn) { callback = std::move(fn); }
    void SetActive(bool value);
    void OnClick();
    void End();
    void UpdateVideoButton();
    void OnRewaredAdStatusChanged();
    void VideoSuccess();
    void VideoFailed();

    PriceType GetPriceType() const { return priceType; }
    int GetPriceValue() const { return priceValue; }
    bool IsInteractable() const;

private:
    void SetInteractable(bool value);

    bool hasRewardedAds = false;
    PriceType priceType = PriceType::EMPTY;
    int priceValue = 0;
    bool isActive = true;
    std::function<void()> pressedCallback;
};
