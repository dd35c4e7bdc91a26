/*
 * Sells one item for coins or a reward video and reports the purchase through callback. Init takes
 * the price and hides the button for one it cannot charge. A press either pays from the coin
 * balance and calls back at once, or shows a video and calls back on its success. Whether it can
 * be pressed depends on isActive and, for a video price, on the ad status too.
 */
#include "screens/shop/UnlockButton.h"

#include <string>

#include "flow/Game.h"
#include "flow/GameApplication.h"
#include "screens/common/ScreenLinks.h"
#include "screens/shop/ShopView.h"

DG_REGISTER_COMPONENT(UnlockButton)

void UnlockButton::Awake() {
    Game* game = Game::Instance();
    hasRewardedAds = game && game->HasRewardedAds();
    if (game) game->RegisterRewardedAdStatusCallback(this, &UnlockButton::OnRewaredAdStatusChanged);
    screens::OnClick(button, this, &UnlockButton::OnClick);
    // Set up while its panel was still hidden (before this first wake): the state is news.
    UpdateVideoButton();
}

void UnlockButton::OnDestroy() {
    if (Game* game = Game::Instance())
        game->UnregisterRewardedAdStatusCallback(this, &UnlockButton::OnRewaredAdStatusChanged);
}

void UnlockButton::Init(const Price& price) {
    priceType = price.type;
    const int* coins = std::get_if<int>(&price.value);
    // get_if gives null when the price holds something other than an int; the value is then 0.
    priceValue = coins ? *coins : 0;
    // A coin price must be a whole number of coins, never below 0: a negative one would pay
    // the player for the item.
    const bool valid =
        priceType == PriceType::VIDEO || (priceType == PriceType::COIN && coins && *coins >= 0);
    gameObject()->SetActive(valid);
    if (!valid) {
        // With EMPTY, OnClick gets no further than its sound and UpdateVideoButton does nothing.
        priceType = PriceType::EMPTY;
        return;
    }
    screens::Show(videoPanel, priceType == PriceType::VIDEO);
    screens::Show(coinPanel, priceType == PriceType::COIN);
    if (priceType == PriceType::VIDEO) {
        UpdateVideoButton();
    } else {
        // Also undoes a disabled state that an earlier video offer may have left on the button.
        SetInteractable(isActive);
        if (engine::Text* t = coinText.Get()) t->SetText(std::to_string(priceValue) + "<sprite index=0>");
    }
}

void UnlockButton::SetInteractable(bool value) {
    if (engine::Button* b = button.Get()) b->SetInteractable(value);
}

bool UnlockButton::IsInteractable() const {
    engine::Button* b = button.Get();
    return b && b->interactable() && gameObject()->activeInHierarchy();
}

void UnlockButton::UpdateVideoButton() {
    if (priceType == PriceType::VIDEO) SetInteractable(hasRewardedAds && isActive);
}

void UnlockButton::OnRewaredAdStatusChanged() {
    Game* game = Game::Instance();
    hasRewardedAds = game && game->HasRewardedAds();
    UpdateVideoButton();
}

void UnlockButton::SetActive(bool value) {
    isActive = value;
    // A coin button follows value alone; a video button stays disabled, even with value true,
    // while no video is available.
    SetInteractable(value && (priceType != PriceType::VIDEO || hasRewardedAds));
}

void UnlockButton::OnClick() {
    screens::PlaySound(SoundIDs::SFX_SELECT);
    Game* game = Game::Instance();
    if (priceType == PriceType::VIDEO) {
        if (!game || !game->HasRewardedAds()) return;
        SetInteractable(false);
        // The video pays for what the button offered when it was pressed, even when its
        // owner has offered something else by the time the video ends.
        pressedCallback = callback;
        engine::Ref<UnlockButton> self(this);
        game->ShowRewardedVideo(
            [self] {
                if (UnlockButton* b = self.Get()) b->VideoSuccess();
            },
            [self] {
                if (UnlockButton* b = self.Get()) b->VideoFailed();
            });
        return;
    }
    if (priceType != PriceType::COIN) return;
    GameApplication* app = GameApplication::Instance();
    // The button stays pressable when coins are short: at a price of 500, a balance of 500 pays
    // and leaves 0, while 499 opens the shop.
    if (app && app->GetCoinAmount() >= priceValue) {
        app->AddCoin(-priceValue, true);
        End();
        return;
    }
    ShopView::Open();
}

void UnlockButton::End() {
    if (callback) callback();
}

void UnlockButton::VideoSuccess() {
    std::function<void()> paid;
    // Empties pressedCallback before the call, so nothing of this purchase is left behind if the
    // callback sets the button up again.
    paid.swap(pressedCallback);
    if (paid)
        paid();
    else
        End();
}

void UnlockButton::VideoFailed() {
    // Forgets the offer that was not paid for, then lets the player press again.
    pressedCallback = nullptr;
    SetInteractable(true);
}
