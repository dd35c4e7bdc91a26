/*
 * Fills a coin pack tile and runs its reward-video purchase. Setup stores the price type and gain,
 * which the display and video code read later. Awake and the ad status callback refresh
 * hasRewardedAds, which decides whether the video button can be pressed. A press shows the video,
 * and its success callback adds the coins.
 */
#include "screens/shop/CoinPackButton.h"

#include "flow/Game.h"
#include "flow/GameApplication.h"
#include "screens/common/ScreenLinks.h"

DG_REGISTER_COMPONENT(CoinPackButton)

void CoinPackButton::Awake() {
    Game* game = Game::Instance();
    hasRewardedAds = game && game->HasRewardedAds();
    if (game) game->RegisterRewardedAdStatusCallback(this, &CoinPackButton::OnRewardedAdStatusChanged);
    screens::OnClick(videoButton, this, &CoinPackButton::OnVideoClick);
}

void CoinPackButton::OnDestroy() {
    if (Game* game = Game::Instance())
        game->UnregisterRewardedAdStatusCallback(this, &CoinPackButton::OnRewardedAdStatusChanged);
}

void CoinPackButton::Setup(const std::string& type, const Price& price, std::shared_ptr<engine::Sprite> icon,
                           const std::string& localizedText, int gain) {
    if (engine::UIImage* img = iconImage.Get()) {
        img->SetSprite(std::move(icon));
        img->SetNativeSize();
    }
    // Stored before UpdateDisplay, which reads the price type to show or hide the video button.
    priceType = price.type;
    coinGain = gain;
    packType = type;
    if (ContextTextMeshProUGUI* t = descriptionContextText.Get())
        t->SetText(screens::TextTemplate(localizedText));
    if (engine::Text* t = amountText.Get()) t->SetText("+" + std::to_string(coinGain) + "<sprite index=0>");
    UpdateDisplay();
}

void CoinPackButton::UpdateDisplay() {
    screens::Show(videoButtonObject, priceType == PriceType::VIDEO);
    if (priceType == PriceType::VIDEO) UpdateVideoButton();
}

void CoinPackButton::UpdateVideoButton() {
    if (priceType != PriceType::VIDEO) return;
    if (engine::Button* b = videoButton.Get()) b->SetInteractable(hasRewardedAds);
}

bool CoinPackButton::IsVideoButtonInteractable() const {
    engine::Button* b = videoButton.Get();
    // A button hidden along with a parent does not count, even while its own flag is set.
    return b && b->interactable() && b->gameObject()->activeInHierarchy();
}

void CoinPackButton::OnRewardedAdStatusChanged() {
    Game* game = Game::Instance();
    hasRewardedAds = game && game->HasRewardedAds();
    UpdateVideoButton();
}

void CoinPackButton::OnVideoClick() {
    screens::PlaySound(SoundIDs::SFX_SELECT);
    Game* game = Game::Instance();
    // Asks the controller afresh instead of relying on the flag from the last announcement.
    if (!game || !game->HasRewardedAds()) return;
    // Blocks a second press while the video is pending; both outcomes lift this through again.
    if (engine::Button* b = videoButton.Get()) b->SetInteractable(false);
    // The tile may be gone when the video ends, so the callbacks reach it through a handle and
    // check it first.
    engine::Ref<CoinPackButton> self(this);
    auto again = [self] {
        if (CoinPackButton* p = self.Get())
            if (engine::Button* b = p->videoButton.Get()) b->SetInteractable(true);
    };
    game->ShowRewardedVideo(
        [self, again] {
            again();
            CoinPackButton* p = self.Get();
            if (GameApplication* app = GameApplication::Instance(); p && app) app->AddCoin(p->coinGain, true);
        },
        again);
}
