/*
 * Adds a press handler to the inherited ad-status handling and pays the coins from the video's
 * success callback.
 */
#include "screens/shop/FreeGemButton.h"

#include "flow/Game.h"
#include "flow/GameApplication.h"
#include "screens/common/ScreenLinks.h"

DG_REGISTER_COMPONENT(FreeGemButton)

void FreeGemButton::Awake() {
    AdButton::Awake();
    screens::OnClick(button, this, &FreeGemButton::AddVideoCoin);
}

void FreeGemButton::AddVideoCoin() {
    Game* game = Game::Instance();
    if (!game || !game->HasRewardedAds()) return;
    game->ShowRewardedVideo(
        [] {
            // Uses nothing of the button, so the reward is paid even if the button is gone by
            // then.
            if (GameApplication* app = GameApplication::Instance())
                app->AddCoin(app->GetGameParams().coinVideoReward, true);
        },
        [] {});
}
