/*
 * Opens the coin shop and fills it once loaded. Open guards the push with isOpening, a flag shared
 * by all callers, and with a look at the foreground layer. OnLoaded then creates the pack buttons
 * under buttonRoot, and OnUnloaded drops the sprite map.
 */
#include "screens/shop/ShopView.h"

#include "engine/core/World.h"
#include "flow/GameApplication.h"
#include "screens/common/ScreenLinks.h"
#include "screens/shop/CoinPackButton.h"
#include "shell/views/UILayer.h"
#include "shell/views/UIManager.h"

DG_REGISTER_COMPONENT(ShopView)

bool ShopView::Open() {
    UIManager* views = UIManager::Instance();
    if (!views || isOpening || views->GetActiveView<ShopView>(UILayer::FOREGROUND)) return false;
    // Set before the push, so that a callback run during PushView itself would still leave the
    // flag cleared.
    isOpening = true;
    views->PushView(VIEW_PATH, UILayer::FOREGROUND, [](UIView*) { isOpening = false; });
    return true;
}

void ShopView::Awake() {
    UIView::Awake();
    screens::OnClick(closeButton, this, &ShopView::Close);
}

void ShopView::OnLoaded() {
    UIView::OnLoaded();
    coinPackSpriteMap = GameApplication::LoadSpriteMap(SPRITE_MAP);
    const GameApplication* app = GameApplication::Instance();
    engine::World* world = engine::World::Get();
    engine::Object* root = buttonRoot.Get();
    // If any one of these is absent, the shop stays empty, though its close button is already
    // wired.
    if (!app || !world || !root || !buttonTemplate) return;
    for (const auto& pack : app->GetCoinPackList()) {
        engine::Object* o = world->Instantiate(*buttonTemplate, &root->transform());
        CoinPackButton* b = o ? o->GetComponent<CoinPackButton>() : nullptr;
        if (!b) continue;
        b->Setup(pack->type, pack->price,
                 coinPackSpriteMap ? coinPackSpriteMap->GetSprite(pack->spriteName) : nullptr,
                 pack->localizedText, pack->coinGain);
    }
}

void ShopView::OnUnloaded() {
    UIView::OnUnloaded();
    coinPackSpriteMap.reset();
}

void ShopView::Close() {
    screens::PlaySound(SoundIDs::SFX_SELECT);
    OnClose();
}
