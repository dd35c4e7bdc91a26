/*
 * Keeps hasRewardedAds in step with the ad mediator and runs the rewarded-video, revive and
 * interstitial flows of a Game. The flag is refreshed by a direct query or by the mediator's
 * loaded callback, and both routes raise OnRewardedAdStatusCallback so that listeners can follow
 * it. In debug mode, or without a GameApplication, the video flow skips the mediator and goes
 * straight to success. When a real video ends, OnEndRewardedVideo refreshes the flag first and
 * then runs the callback that matches the result.
 */
#include "flow/Game.h"

#include <cctype>
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/store/Folders.h"
#include "engine/ui/EventSystem.h"
#include "gameplay/base/Level.h"
#include "gameplay/music/Level.h"
#include "services/ads/MopubMediation.h"
#include "services/analytics/TrackingManager.h"
#include "flow/GameApplication.h"
#include "engine/bundle/SongBundle.h"
#include "shell/binding/Context.h"
#include "shell/sound/SoundSystem.h"
#include "shell/views/UILayer.h"
#include "shell/views/UIManager.h"
#include "shell/views/UIView.h"
#include "flow/GameShared.h"

using namespace gameflow;

// ---------------------------------------------------------------- rewarded video and interstitial

void Game::CheckRewardedAds() {
    GameApplication* app = GameApplication::Instance();
    if (!app || app->IsDebugMode()) {
        hasRewardedAds = true;
    } else {
        MopubMediation* ads = MopubMediation::Instance();
        hasRewardedAds = ads && ads->IsRewardedVideoReady();
    }
    OnRewardedAdStatusCallback.Invoke();
}

void Game::OnRewardedVideoLoaded(bool value) {
    hasRewardedAds = value;
    OnRewardedAdStatusCallback.Invoke();
}

// The same object and method pair is handed over here and in UnregisterRewardedAds, so change both
// together.
void Game::RegisterRewardedAds() {
    if (MopubMediation* ads = MopubMediation::Instance())
        ads->RegisterRewardedLoadedCallback(this, &Game::OnRewardedVideoLoaded);
}

void Game::UnregisterRewardedAds() {
    if (MopubMediation* ads = MopubMediation::Instance())
        ads->UnRegisterRewardedLoadedCallback(this, &Game::OnRewardedVideoLoaded);
}

// DebugMode() comes first, so a false from the mediator's callback cannot withdraw the offer in
// debug mode.
bool Game::HasRewardedAds() const { return DebugMode() || hasRewardedAds; }

bool Game::CanOfferRevive() const { return HasRewardedAds(); }

bool Game::ShowReviveView(Base::Level& level, Base::ReviveAnswer& answer) {
    UIManager* views = UIManager::Instance();
    if (!views) {
        engine::Log::Info(std::string(TAG) + "no view manager: \"UI/Views/Revive\" cannot be shown");
        return false;
    }
    // The screen answers through the level; a screen that is not there cannot, so its
    // absence is a refusal. The answer lives as long as the level it belongs to.
    engine::Ref<Base::Level> self(&level);
    Base::ReviveAnswer* a = &answer;
    views->PushView("UI/Views/Revive", UILayer::FOREGROUND, [self, a](UIView* view) {
        // If the level is gone by the time the view arrives, its answer is gone too, so a must not
        // be touched.
        Base::Level* l = self.Get();
        if (!l) return;
        if (!view)
            a->OnReviveFailed();
        else if (auto* screen = dynamic_cast<Base::LevelScreen*>(view))
            screen->LinkLevel(*l);
    });
    return true;
}

void Game::ShowRewardedVideo(Callback onSuccess, Callback onFailure) {
    GameApplication* app = GameApplication::Instance();
    if (app && !app->IsDebugMode()) {
        MopubMediation* ads = MopubMediation::Instance();
        if (!ads) {
            // No mediator to show one: the offer fails as an unready video does.
            OnEndRewardedVideo(false, onSuccess, onFailure);
            return;
        }
        engine::Ref<Game> self(this);
        ads->ShowRewardedVideo(
            [self, onSuccess, onFailure](bool success) {
                if (Game* g = self.Get()) g->OnEndRewardedVideo(success, onSuccess, onFailure);
            },
            nullptr);
        return;
    }
    CheckRewardedAds();
    if (onSuccess) onSuccess();
}

void Game::OnEndRewardedVideo(bool success, const Callback& onSuccess, const Callback& onFailure) {
    // Runs before the caller's callback, which may ask HasRewardedAds and should see the state
    // after this video.
    CheckRewardedAds();
    if (success) {
        if (onSuccess) onSuccess();
    } else if (onFailure) {
        onFailure();
    }
}

// onFinished is called on the spot when no interstitial can be asked for, so a flow that waits for
// it goes on. Otherwise it moves to the mediator, and this copy must not be used again.
void Game::ShowInterstitial(Callback onFinished) {
    GameApplication* app = GameApplication::Instance();
    MopubMediation* ads = MopubMediation::Instance();
    if (app && !app->IsDebugMode() && ads) {
        ads->ShowInterstitial(std::move(onFinished));
        return;
    }
    if (onFinished) onFinished();
}
