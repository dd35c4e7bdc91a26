#include "app/QuickStart.h"

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "flow/Game.h"
#include "flow/GameApplication.h"
#include "shell/views/UIManager.h"

DG_REGISTER_COMPONENT(QuickStart)

void QuickStart::Start() { StartRoutine(Run()); }

engine::Routine QuickStart::Run() {
    GameApplication* app = GameApplication::Instance();
    Game* game = Game::Instance();
    if (!app || !game) {
        engine::Log::Error("[drivegame] the Game scene lacks its flow controller or application object");
        co_return;
    }
    app->Init();
    co_await app->LoadGameData();
    std::vector<std::string> songs;
    for (const auto& s : app->GetSongList()) songs.push_back(s->name);
    if (songs.empty()) {
        engine::Log::Error("[drivegame] the catalogue lists no song");
        co_return;
    }
    app->GenerateLevelList(songs);
    if (!game->BeginLevel(nullptr)) {
        engine::Log::Error("[drivegame] the first song cannot be started");
        co_return;
    }
    co_await engine::WaitUntil{[game] { return game->GetState() != Game::State::LOADING; }};
    // As the start-up sequence will: the overlay the load faded in goes once the level runs.
    if (UIManager* views = UIManager::Instance()) co_await views->FadeOutOverlay();
    if (game->GetState() == Game::State::RUN)
        engine::Log::Info("[drivegame] playing " + songs.front());
    else
        engine::Log::Error("[drivegame] the first song did not start");
}
