/*
 * Opens and closes the garage view behind the screen overlay, with one routine that fades in,
 * pushes or pops the view and fades out; garageFade guards both directions, so a request made
 * during a fade is logged and dropped, not queued.
 */
#include <string>

#include "engine/core/Log.h"
#include "flow/Game.h"
#include "flow/GameShared.h"
#include "shell/views/UILayer.h"
#include "shell/views/UIManager.h"

using namespace gameflow;

void Game::OpenGarage() {
    if (garageFade.IsRunning()) {
        engine::Log::Info(std::string(TAG) + "the garage is already opening or closing");
        return;
    }
    garageFade = StartRoutine(GarageRoutine(true));
}

void Game::CloseGarage() {
    if (garageFade.IsRunning()) {
        engine::Log::Info(std::string(TAG) + "the garage is already opening or closing");
        return;
    }
    garageFade = StartRoutine(GarageRoutine(false));
}

engine::Routine Game::GarageRoutine(bool open) {
    UIManager* views = UIManager::Instance();
    if (!views) {
        engine::Log::Info(std::string(TAG) + "no view manager: the garage is not shown");
        co_return;
    }
    co_await views->FadeInOverlay();
    // Looked up again after each wait, since the manager may have gone while the routine was
    // suspended.
    if (UIManager* v = UIManager::Instance()) {
        if (open)
            v->PushView("UI/Views/Garage", UILayer::FOREGROUND);
        else
            v->PopView(UILayer::FOREGROUND);
        co_await v->WaitForReady();
    }
    if (UIManager* v = UIManager::Instance()) co_await v->FadeOutOverlay();
}
