#include "app/QuickStart.h"

#include <string>
#include <vector>

#include "app/ServiceStart.h"
#include "engine/core/Log.h"
#include "flow/Game.h"
#include "flow/GameApplication.h"
#include "services/accounts/AccountManager.h"
#include "services/accounts/AccountManagerAndroidImpl.h"
#include "services/accounts/FirebaseUserDatabase.h"
#include "services/accounts/UserData.h"
#include "services/ads/MopubMediation.h"
#include "shell/views/UIManager.h"

DG_REGISTER_COMPONENT(QuickStart)

void QuickStart::Start() { StartRoutine(Run()); }

void QuickStart::Fail(const std::string& why) {
    outcome = Outcome::Failed;
    failure = why;
    engine::Log::Error("[drivegame] " + why);
}

engine::Routine QuickStart::Run() {
    GameApplication* app = GameApplication::Instance();
    Game* game = Game::Instance();
    if (!app || !game) {
        Fail("the Game scene lacks its flow controller or application object");
        co_return;
    }
    app->Init();
    std::optional<Orvane::GameConfig> config;
    co_await ServiceStart::Run(*app, gameInfoFile, &config);
    co_await app->LoadGameData();
    // The player's record: the coins, owned songs and cars and the active car.
    using namespace Orvane::Accounts;
    AccountManager* accounts = AccountManager::Instance();
    if (!accounts) accounts = AccountManager::Create();
    co_await accounts->Init(std::make_unique<AccountManagerAndroidImpl>(),
                            std::make_unique<FirebaseUserDatabase<UserData>>());
    app->SetupUserData();
    app->FixSave();
    std::vector<std::string> songs = ServiceStart::CampaignLevels(*app, *config);
    if (songs.empty()) {
        Fail("the catalogue lists no song");
        co_return;
    }
    app->GenerateLevelList(songs);
    const bool playing = game->BeginLevel(nullptr);
    if (playing) {
        co_await engine::WaitUntil{[game] { return game->GetState() != Game::State::LOADING; }};
    } else {
        // A first song that is locked or has no bundle: the player picks one on the song list.
        engine::Log::Info("[drivegame] the first song cannot be started; the song list opens");
        game->ShowLevelSelection();
        if (UIManager* views = UIManager::Instance()) co_await views->WaitForReady();
        // Before the fade: a song picked as the list shows must not have its load's state
        // overwritten.
        game->SetState(Game::State::SELECT_LEVEL);
    }
    // As the start-up sequence will: the overlay the load faded in goes once the level runs.
    if (UIManager* views = UIManager::Instance()) co_await views->FadeOutOverlay();
    // As the start-up's end does: the banner, and the flow controller told of reward videos.
    app->SetupAdNetworks();
    if (MopubMediation* ads = MopubMediation::Instance()) ads->ShowBanner();
    game->CheckRewardedAds();
    game->RegisterRewardedAds();
    if (!playing || game->GetState() == Game::State::RUN) {
        ServiceStart::MarkStartUpDone();
        outcome = Outcome::Playing;
        engine::Log::Info(playing ? "[drivegame] playing " + songs.front() : "[drivegame] on the song list");
    } else {
        Fail("the first song did not start");
    }
}
