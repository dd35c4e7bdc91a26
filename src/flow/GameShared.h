#pragma once
// What the flow controller's files share: kept out of Game.h, which the screens include.
#include <string>

#include "flow/GameApplication.h"
#include "engine/core/Multicast.h"
#include "shell/sound/SoundSystem.h"

class UIView;

namespace gameflow {

inline constexpr const char* TAG = "[Game] ";

inline bool DebugMode() {
    GameApplication* app = GameApplication::Instance();
    return app && app->IsDebugMode();
}

inline void PlaySound(SoundIDs id) {
    if (SoundSystem* s = SoundSystem::Instance()) s->PlaySFX(id);
}

// The key of the HUD's entry in the reward-video callbacks.
inline engine::CallbackKey HudKey(const UIView* view) {
    engine::CallbackKey k;
    k.target = view;
    return k;
}

// "name|difficulty", the value of the level events.
inline std::string LevelEventValue(const GameApplication& app) {
    return app.GetLevelName() + "|" + app.GetActiveDifficultyString();
}

}  // namespace gameflow
