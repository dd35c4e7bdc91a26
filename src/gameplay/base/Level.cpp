#include "gameplay/base/Level.h"

#include "shell/app/GameApplication.h"
#include "shell/components/HapticFeedback.h"
#include "shell/game/Game.h"

namespace Base {

void Level::Awake() {
    if (GameApplication* app = GameApplication::Instance()) {
        hasPlayed = app->PlayedLevel();
    } else {
        GameApplication::Create();
        hasPlayed = false;
    }
}

void Level::Init(Game* g) { game = engine::Ref<Game>(g); }

Game* Level::GetGame() const { return game.Get(); }

void Level::PauseGame() {
    if (Game* g = game.Get()) g->PauseGame();
}

void Level::ResumeGame() {
    if (Game* g = game.Get()) g->ResumeGame();
}

void Level::SetWin() {
    HapticFeedback::Generate(UIFeedbackType::Success);
    Cleanup();
    if (Game* g = game.Get()) g->SetWin(true);
}

void Level::SetLose() {
    HapticFeedback::Generate(UIFeedbackType::Error);
    Cleanup();
    if (Game* g = game.Get()) g->SetLose();
}

}  // namespace Base
