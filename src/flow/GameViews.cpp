/*
 * Shows and removes the HUD and keeps the controller's reference to it. Both directions finish in
 * callbacks: ShowHUD leads to OnHUDLoaded, which fills hud and registers for rewarded-ad changes,
 * and HideHUD leads to OnHUDUnloaded, which undoes both. The callbacks reach the controller
 * through a Ref, since it may be gone by then.
 */
#include <cctype>

#include "engine/bundle/SongBundle.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/store/Folders.h"
#include "engine/ui/EventSystem.h"
#include "flow/Game.h"
#include "flow/GameApplication.h"
#include "flow/GameShared.h"
#include "gameplay/base/Level.h"
#include "gameplay/music/Level.h"
#include "services/ads/MopubMediation.h"
#include "services/analytics/TrackingManager.h"
#include "shell/binding/Context.h"
#include "shell/sound/SoundSystem.h"
#include "shell/views/UILayer.h"
#include "shell/views/UIManager.h"
#include "shell/views/UIView.h"

using namespace gameflow;

// ---------------------------------------------------------------- HUD

void Game::ShowHUD() {
    UIManager* views = UIManager::Instance();
    if (!views) {
        engine::Log::Info(std::string(TAG) + "no view manager: \"UI/Views/HUD\" is not shown");
        return;
    }
    engine::Ref<Game> self(this);
    views->PushView("UI/Views/HUD", UILayer::FOREGROUND, [self](UIView* view) {
        if (Game* g = self.Get()) g->OnHUDLoaded(view);
    });
}

void Game::OnHUDLoaded(UIView* view) {
    GameHud* h = dynamic_cast<GameHud*>(view);
    // A view that is not a GameHud empties the reference, so a later HideHUD does nothing.
    hud = engine::Ref<UIView>(h ? view : nullptr);
    if (!h) return;
    h->Init(this);
    engine::Ref<UIView> ref(view);
    // The view pointer is the key under which OnHUDUnloaded removes this entry. The callback looks
    // the view up again each time, so a call after its destruction has no effect.
    RegisterRewardedAdStatusCallback(
        [ref] {
            if (auto* g = dynamic_cast<GameHud*>(ref.Get())) g->CheckSkipButton();
        },
        HudKey(view));
    if (DebugMode()) h->ShowDebugButton();
}

void Game::HideHUD() {
    UIView* h = hud.Get();
    if (!h) return;
    UIManager* views = UIManager::Instance();
    if (!views) {
        engine::Log::Info(std::string(TAG) + "no view manager: the HUD stays");
        return;
    }
    engine::Ref<Game> self(this);
    views->PopView(h->GetLayer(), [self] {
        if (Game* g = self.Get()) g->OnHUDUnloaded();
    });
}

void Game::OnHUDUnloaded() {
    // Must precede the reset, because the key is made from the view that hud still refers to.
    if (UIView* h = hud.Get()) UnregisterRewardedAdStatusCallback(HudKey(h));
    hud.Reset();
}

void Game::ShowDebugButton() {
    if (GameHud* h = GetGameHud()) h->ShowDebugButton();
}

// The new object becomes a child of the controller's own object; without a world the result is
// null.
engine::Object* Game::CreateChildFromTemplate(const engine::Template& t) {
    engine::World* world = engine::World::Get();
    return world ? world->Instantiate(t, &gameObject()->transform()) : nullptr;
}
