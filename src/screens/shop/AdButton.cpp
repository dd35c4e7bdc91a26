/*
 * Keeps one flag and the button in step with the flow controller: Awake registers for its
 * announcements, and OnDestroy unregisters with the same object and method.
 */
#include "screens/shop/AdButton.h"

#include "flow/Game.h"

DG_REGISTER_COMPONENT(AdButton)

void AdButton::Awake() {
    if (Game* game = Game::Instance())
        game->RegisterRewardedAdStatusCallback(this, &AdButton::OnRewardedAdStatusChanged);
    // Sets the starting state now, without waiting for the first announcement.
    OnRewardedAdStatusChanged();
}

void AdButton::OnDestroy() {
    if (Game* game = Game::Instance())
        game->UnregisterRewardedAdStatusCallback(this, &AdButton::OnRewardedAdStatusChanged);
}

void AdButton::OnRewardedAdStatusChanged() {
    Game* game = Game::Instance();
    hasRewardedAds = game && game->HasRewardedAds();
    if (engine::Button* b = button.Get()) b->SetInteractable(hasRewardedAds);
}
