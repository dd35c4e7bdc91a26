/*
 * Publishes the live component through a file-level reference and, each frame, steps the Morse
 * entry against the application's current debug code, enabling the debug mode when the step
 * succeeds.
 */
#include "flow/CheatManager.h"

#include "engine/core/Handle.h"
#include "engine/core/Time.h"
#include "flow/GameApplication.h"

DG_REGISTER_COMPONENT(CheatManager)

namespace {
engine::Ref<CheatManager> instance;
}

CheatManager* CheatManager::Instance() { return instance.Get(); }

void CheatManager::Awake() {
    instance = engine::Ref<CheatManager>(this);
    entry.Clear();
}

void CheatManager::OnDestroy() {
    // Cleared only by its holder: another component may have taken the reference in its Awake.
    if (instance.Get() == this) instance = {};
}

void CheatManager::Update() {
    GameApplication* app = GameApplication::Instance();
    const std::string code = app ? app->GetDebugCode() : std::string();
    if (entry.Step(engine::Time::unscaledDeltaTime(), code) && app) app->EnableDebugMode();
}
