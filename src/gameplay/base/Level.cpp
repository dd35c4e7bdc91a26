/*
 * Ties a level to its host and passes pauses and results on to it. Every call asks GetHost first,
 * so without a living host pauses do nothing and a result only runs the haptics and Cleanup.
 */
#include "gameplay/base/Level.h"

#include "shell/components/HapticFeedback.h"

namespace Base {

namespace {
LevelHost::StandaloneFactory& Factory() {
    static LevelHost::StandaloneFactory factory = nullptr;
    return factory;
}
}  // namespace

void LevelHost::SetStandaloneFactory(StandaloneFactory factory) { Factory() = factory; }

LevelHost* LevelHost::Standalone() { return Factory() ? Factory()() : nullptr; }

void Level::Awake() {
    // A host given before Awake is kept.
    if (!GetHost()) Init(LevelHost::Standalone());
    LevelHost* h = GetHost();
    hasPlayed = h && h->PlayedLevel();
}

void Level::Init(LevelHost* h) {
    host = h;
    // The host may or may not be a scene object. The flag tells a host that never was one, whose
    // raw pointer is used as it is, from one that has been destroyed, whose handle reads null.
    auto* object = dynamic_cast<engine::Handled*>(h);
    hostIsObject = object != nullptr;
    hostObject = engine::Ref<engine::Handled>(object);
}

LevelHost* Level::GetHost() const {
    if (hostIsObject && !hostObject.Get()) return nullptr;
    return host;
}

void Level::PauseGame() {
    if (LevelHost* h = GetHost()) h->PauseGame();
}

void Level::ResumeGame() {
    if (LevelHost* h = GetHost()) h->ResumeGame();
}

void Level::SetWin() {
    HapticFeedback::Generate(UIFeedbackType::Success);
    Cleanup();
    if (LevelHost* h = GetHost()) h->SetWin(true);
}

void Level::SetLose() {
    HapticFeedback::Generate(UIFeedbackType::Error);
    Cleanup();
    if (LevelHost* h = GetHost()) h->SetLose();
}

}  // namespace Base
