/*
 * Runs the game's start as one coroutine and afterwards reacts to focus and connection changes.
 * Awake reads the game information, without which nothing starts; Start then launches BootRoutine,
 * which awaits its steps in order: services, configuration, game data, accounts, first screen, end
 * of the splash. Some service callbacks only set member flags, which the steps poll.
 * OnGameConfigResponse and OnOVUIDCallback serve both the start and the later checks made when the
 * game regains focus with a connection, so they can run more than once.
 */
#include "flow/Boot.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/store/AtomicFile.h"
#include "engine/ui/EventSystem.h"
#include "flow/Game.h"
#include "flow/GameApplication.h"
#include "services/accounts/AccountManager.h"
#include "services/accounts/AccountManagerAndroidImpl.h"
#include "services/accounts/FirebaseUserDatabase.h"
#include "services/accounts/UserData.h"
#include "services/ads/MopubMediation.h"
#include "services/ads/OrvaneTenjin.h"
#include "services/ads/SoomlaWrapper.h"
#include "services/analytics/TrackingManager.h"
#include "services/config/GameConfig.h"
#include "services/config/RemoteConfig.h"
#include "services/identity/DeviceInfo.h"
#include "services/identity/OrvaneSDK.h"
#include "services/promo/CrossPromo.h"
#include "services/push/FireBaseMgr.h"
#include "shell/orvane/JsonRecord.h"
#include "shell/orvane/OfflineData.h"
#include "shell/views/UIManager.h"

DG_REGISTER_COMPONENT(Boot)

namespace {

constexpr const char* TAG = "[Boot] ";
using namespace Orvane::SDK;

double Now() { return engine::Time::realtimeSinceStartup(); }

std::shared_ptr<Orvane::GameInfo> ReadGameInfo(const std::string& file) {
    std::string why;
    auto text = engine::AtomicFile::ReadText(file, 1 << 20, &why);
    if (!text) {
        engine::Log::Error(std::string(TAG) + file + ": " + why);
        return nullptr;
    }
    return Orvane::GameInfo::FromText(*text, file);
}

engine::Routine WaitForViews() {
    if (UIManager* views = UIManager::Instance()) co_await views->WaitForReady();
}

}  // namespace

void Boot::Awake() {
    // Read before the base class's Awake, so that bootSceneName and the search of root objects
    // refer to the scene Boot was loaded in even if the base moves the object elsewhere.
    engine::Scene* own = gameObject()->scene();
    SingletonPersistent::Awake();
    // An instance that did not get the singleton claim leaves without touching the services or
    // settings.
    if (!claimed()) return;
    bootSceneName = own ? own->name() : std::string(SCENE);
    isInternetConnected = false;
    if (!gameInfoFile.empty()) gameInfo = ReadGameInfo(gameInfoFile);
    creationFailed = !gameInfo;
    if (!gameInfo) {
        engine::Log::Error(std::string(TAG) + MISSING_GAME_INFO);
        SetEnabled(false);
        return;
    }
    // The interface's event system must outlive the boot scene.
    if (own)
        for (engine::Object* root : own->GetRootObjects())
            if (root->GetComponent<engine::EventSystem>()) engine::Object::DontDestroyOnLoad(root);
    SoomlaWrapper::Initialize();
    OrvaneTenjin::Instance()->Init();
    TrackingManager::Instance()->Initialize(*gameInfo);
}

void Boot::Start() {
    // Repeats Awake's condition, so a failed start never reaches the routine, whose steps use
    // gameInfo without testing it.
    if (gameInfo) StartRoutine(BootRoutine());
}

void Boot::Update() { slowStep.Check(); }

void Boot::OnApplicationPause(bool paused) {
    engine::Log::Info(std::string(TAG) + "pause " + (paused ? "true" : "false"));
}

void Boot::OnApplicationFocus(bool focused) {
    engine::Log::Info(std::string(TAG) + "focus " + (focused ? "true" : "false"));
    // During the start StartServices makes its own connection check, so focus changes count only
    // once EndSplash has set isBootLoaded.
    if (focused && isBootLoaded) CheckConnection();
}

void Boot::CheckConnection() {
    // One check at a time: focus can come and go faster than a probe answers.
    if (checkingConnection) return;
    checkingConnection = true;
    // The answer may come after this object is gone; the Ref then yields null and the callback
    // does nothing.
    engine::Ref<Boot> self(this);
    OrvaneSDK::CheckInternetConnection([self](bool connected) {
        Boot* b = self.Get();
        if (!b) return;
        b->checkingConnection = false;
        b->OnInternetConnectionResponse(connected);
    });
}

engine::Routine Boot::BootRoutine() {
    isBootLoaded = false;
    MopubMediation::BeginSdkSetup();
    co_await engine::NextFrame{};
    TrackingManager::Instance()->FBAppActive([] { TrackingManager::Instance()->SendEvent("open"); });
    co_await engine::NextFrame{};
    TrackingManager::Instance()->SendEvent("loading_start");
    startLoadingTime = Now();
    GameApplication* app = GameApplication::Instance();
    if (!app) app = GameApplication::Create();
    app->Init();
    co_await engine::NextFrame{};
    co_await StartServices();
    co_await LoadConfiguration();
    Waiting("the campaign level list");
    co_await app->WaitForLevelData();
    Waiting("the game data");
    co_await app->LoadGameData();
    // Needs both the level list and the loaded songs, since it looks the levels up among the
    // songs.
    KeepPlayableCampaign(*app);
    co_await StartAccounts();
    co_await ShowFirstScreen();
    co_await EndSplash();
    app->SetupAdNetworks();
    if (MopubMediation* ads = MopubMediation::Instance()) ads->ShowBanner();
    if (engine::World* world = engine::World::Get())
        if (engine::Scene* scene = world->GetSceneByName(bootSceneName)) {
            Waiting("the boot scene to unload");
            co_await world->UnloadSceneAsync(scene);
        }
    slowStep.End();
    // ShowFirstScreen set this Ref and paused the game; the resume here is the matching half. It
    // is null when no flow controller was found.
    if (Game* g = game.Get()) {
        g->CheckRewardedAds();
        g->RegisterRewardedAds();
        g->ResumeGame();
    }
    done = true;
}

// Steps 4 to 7: the Game scene and the view manager, the splash, the device and the
// connection, the default cross-promotion.
engine::Routine Boot::StartServices() {
    engine::World* world = engine::World::Get();
    Waiting("the \"Game\" scene");
    co_await world->LoadSceneAsync("Game");
    co_await engine::NextFrame{};
    // The loaded scene may bring its own view manager; the template is used only when it has not.
    // Should neither give one, the view steps here and in EndSplash are skipped.
    if (!UIManager::Instance())
        if (auto ui = engine::Resources::Load<engine::Template>("UI/UIManager")) world->Instantiate(*ui);
    isDeviceLoaded = false;
    if (UIManager* views = UIManager::Instance()) {
        views->PushView(SPLASH_VIEW, UILayer::OVERLAY);
        Waiting("the splash");
        co_await views->WaitForReady();
    }
    engine::Ref<Boot> self(this);
    DeviceInfo::Instance()->Init([self] {
        if (Boot* b = self.Get()) b->isDeviceLoaded = true;
    });
    // Like isDeviceLoaded, cleared before the request is made: an answer given during the call
    // itself would otherwise be wiped out, and the loop below would not end.
    connectionKnown = false;
    OrvaneSDK::CheckInternetConnection([self](bool connected) {
        if (Boot* b = self.Get()) b->isInternetConnected = connected, b->connectionKnown = true;
    });
    // The loop has no time limit, so both requests must answer, on failure too. A negative
    // connection answer still sets connectionKnown.
    Waiting("the device information and the connection check");
    while (!isDeviceLoaded || !connectionKnown) co_await engine::NextFrame{};
    if (Orvane::CrossPromo* promo = Orvane::CrossPromo::Instance()) {
        Waiting("the default cross-promotion");
        co_await promo->LoadDefaultData();
    }
}

// Steps 8 and 9. Without a service address (the shipped settings) there is nobody to ask: the
// game takes the device's configuration, as it does with no connection.
engine::Routine Boot::LoadConfiguration() {
    DeviceInfo* device = DeviceInfo::Instance();
    const bool online = isInternetConnected && !gameInfo->apiURL.empty();
    if (gameInfo->apiURL.empty()) engine::Log::Info(std::string(TAG) + "no maker service address: offline");
    engine::Ref<Boot> self(this);
    // Every loader calls back, the built-in defaults at worst; should one not, the start
    // must still get a level list.
    auto answered = std::make_shared<bool>(false);
    // The flag is shared rather than captured by reference, because a late call could come after
    // this coroutine has ended.
    auto take = [self, answered](const Orvane::GameConfig& c) {
        *answered = true;
        if (Boot* b = self.Get()) b->OnGameConfigResponse(c);
    };
    bool offline = !online;
    if (online) {
        // A device without an id asks for one and waits for that request to end before the
        // configuration is requested; a known id is passed on at once.
        if (device->OVUID().empty()) {
            Waiting("the maker user id");
            engine::Routine request = device->RequestingOVUID(*gameInfo, [self](const std::string& id) {
                if (Boot* b = self.Get()) b->OnOVUIDCallback(id);
            });
            co_await std::move(request);
        } else {
            OnOVUIDCallback(device->OVUID());
        }
        if (ForceTestOfflineData)
            offline = true;
        else {
            Waiting("the remote configuration");
            co_await RemoteConfig::Instance()->StartLoadingConfig(*gameInfo, take);
        }
    } else {
        // Offline, only the tracking is given the device's id, which may be empty; the other steps
        // of OnOVUIDCallback are left out.
        TrackingManager::Instance()->SetOVUID(device->OVUID());
    }
    // Tests offline rather than !online, because ForceTestOfflineData also sends a connected
    // device here, after its id has been dealt with.
    if (offline) {
        Waiting("the device's configuration");
        co_await RemoteConfig::Instance()->LoadOfflineConfig(take, RemoteConfig::IsNewBuild(*gameInfo));
    }
    if (!*answered) {
        engine::Log::Error(std::string(TAG) + "no configuration came; the built-in one is taken");
        OnGameConfigResponse(Orvane::GameConfig{});
    }
}

// Step 12 and the first part of 13.
engine::Routine Boot::StartAccounts() {
    using namespace Orvane::Accounts;
    AccountManager* accounts = AccountManager::Instance();
    if (!accounts) accounts = AccountManager::Create();
    Waiting("the account manager");
    co_await accounts->Init(std::make_unique<AccountManagerAndroidImpl>(),
                            std::make_unique<FirebaseUserDatabase<UserData>>());
    if (GameApplication* app = GameApplication::Instance()) app->SetupUserData();
}

engine::Routine Boot::ShowFirstScreen() {
    engine::World* world = engine::World::Get();
    Game* g = world ? world->FindObjectOfType<Game>() : nullptr;
    // Kept as a Ref for BootRoutine, which resumes the game several awaits later, when the object
    // could be gone.
    game = engine::Ref<Game>(g);
    if (g) {
        g->PauseGame();
        // Its own waits warn for themselves; this names the step as a whole.
        Waiting("the start-up branch");
        co_await g->Startup();
    } else {
        engine::Log::Error(std::string(TAG) + "no flow controller in the loaded scenes");
    }
    // Set also when no flow controller was found: the error does not stop the start, and the
    // splash is still taken down.
    firstScreenReached = true;
    firstScreenSeconds = Now() - startLoadingTime;
    char text[64];
    std::snprintf(text, sizeof text, "%.4f", firstScreenSeconds);
    engine::Log::Info(std::string(TAG) + "first screen after " + text + " s");
}

// Steps 14 to 16.
engine::Routine Boot::EndSplash() {
    // What is left of the splash's minimum time, counted from startLoadingTime. If the minimum
    // were 3 s, 2 s of loading would leave a wait of 1 s, and 5 s would give -2 and no wait.
    const double remain = SPLASH_MIN_SECONDS - (Now() - startLoadingTime);
    char text[64];
    std::snprintf(text, sizeof text, "%g", remain);
    engine::Log::Info(std::string(TAG) + "-------------- Remain : " + text + " seconds");
    if (remain > 0) co_await engine::WaitRealSeconds(remain);
    Waiting("the views to settle");
    // Lets view changes still under way finish, so that the pop below works on a settled overlay
    // layer, where StartServices pushed the splash.
    co_await WaitForViews();
    if (UIManager* views = UIManager::Instance()) {
        views->PopView(UILayer::OVERLAY);
        co_await views->WaitForReady();
        co_await views->FadeOutOverlay();
    }
    isBootLoaded = true;
    // Stored only here, after LoadConfiguration has asked whether the build is new; written
    // earlier, the current number would already be in place at that question.
    Orvane::OfflineData::SetString(RemoteConfig::BUILD_NUMBER_KEY, gameInfo->buildNumber);
    const double loadingTime = Now() - startLoadingTime;
    std::snprintf(text, sizeof text, "%g", loadingTime);
    engine::Log::Info(std::string(TAG) + "-------------- Loading time : " + text + " seconds");
    TrackingManager::Instance()->SendEvent("loading_end", text);
    engine::Resources::UnloadUnusedAssets();
}

// One level that is a catalogue song is enough to keep the list as it is, unknown names included:
// with only the third of three known, the loop returns at the third. With no list at all nothing
// is replaced.
void Boot::KeepPlayableCampaign(GameApplication& app) {
    const std::vector<std::string>* list = app.GetLevelList();
    if (!list) return;
    for (const std::string& name : *list)
        if (app.GetSongData(name)) return;
    // A configuration made for another catalogue (a test catalogue, an older archive): the
    // player gets the catalogue's songs rather than an empty campaign.
    std::vector<std::string> songs;
    for (const auto& song : app.GetSongList()) songs.push_back(song->name);
    engine::Log::Error(std::string(TAG) +
                       "none of the campaign's levels is a catalogue song; the catalogue's " +
                       std::to_string(songs.size()) + " songs are taken");
    app.GenerateLevelList(std::move(songs));
}

// Runs for an id the device already has as well as for one just received. Services whose instance
// does not exist are passed over, and the cross-promotion check is started here too, though it
// does not take the id.
void Boot::OnOVUIDCallback(const std::string& ovuid) {
    TrackingManager::Instance()->SetOVUID(ovuid);
    if (FireBaseMgr* push = FireBaseMgr::Instance()) push->SetupInfo(*gameInfo, ovuid);
    if (Orvane::CrossPromo* promo = Orvane::CrossPromo::Instance()) promo->CheckCrossPromoLink(*gameInfo);
    SoomlaWrapper::AddExtraUserID(ovuid);
    if (MopubMediation* ads = MopubMediation::Instance()) ads->SetUserID(ovuid);
}

void Boot::OnGameConfigResponse(const Orvane::GameConfig& config) {
    engine::Log::Info("[Orvane] [GameConfig]: " + Orvane::JsonRecord::ToText(config));
    TrackingManager::Instance()->SetCFGID(config.cfgId);
    Orvane::OfflineData::SetString(TrackingManager::CFGID_KEY, config.cfgId);
    GameApplication* app = GameApplication::Instance();
    if (app) {
        app->PushNotificationMinLevel = config.pushNotificationMinLevel;
        app->RateLevel = config.rateLevel;
        app->DatabaseUrl = config.databaseUrl;
        app->AudioOffset = config.audioOffset;
        // Three cases: a configuration with levels replaces the campaign; without levels, an
        // existing campaign is kept; with neither, the shipped list is loaded, by one routine at a
        // time even if more configurations arrive meanwhile.
        if (config.levelsData && !config.levelsData->empty()) {
            app->GenerateLevelList(*config.levelsData);
        } else if (app->HasLevelList()) {
            engine::Log::Warning(std::string(TAG) + "the configuration lists no levels; the campaign stays");
        } else if (!shippedLevels.IsRunning()) {
            engine::Log::Warning(std::string(TAG) +
                                 "the configuration lists no levels; the shipped configuration's are taken");
            // Started without being awaited, so this function can return before the list is there;
            // BootRoutine awaits WaitForLevelData before it loads the game data.
            shippedLevels = StartRoutine(TakeShippedLevelList());
        }
    }
    if (MopubMediation* ads = MopubMediation::Instance()) ads->SetAdsFrequency(&config.adsFrequencyDef);
    if (app) app->SetDebugCode(config.debugCode);
}

engine::Routine Boot::TakeShippedLevelList() {
    std::optional<std::vector<std::string>> levels;
    // The callback writes to a local by reference, which holds because the routine is awaited
    // below, while levels is still in scope.
    engine::Routine shipped =
        RemoteConfig::Instance()->LoadStreamingAssetConfig([&levels](const Orvane::GameConfig& c) {
            if (c.levelsData) levels = c.levelsData;
        });
    co_await std::move(shipped);
    GameApplication* app = GameApplication::Instance();
    // A configuration with levels may have arrived during the wait; its list takes precedence over
    // the shipped one.
    if (!app || app->HasLevelList()) co_return;
    if (!levels || levels->empty())
        engine::Log::Error(std::string(TAG) +
                           "the shipped configuration lists no levels either: no campaign");
    app->GenerateLevelList(levels ? *levels : std::vector<std::string>{});
}

void Boot::OnInternetConnectionResponse(bool isConnected) {
    engine::Log::Info(std::string("[Orvane] OnInternetConnectionResponse: ") +
                      (isConnected ? "true" : "false"));
    // Taken before the member is overwritten, so that Init below runs only on a change from
    // offline to online, not on every focus.
    const bool wasConnected = isInternetConnected;
    isInternetConnected = isConnected;
    if (!isConnected) return;
    if (!wasConnected) OrvaneTenjin::Instance()->Init();
    if (gameInfo->apiURL.empty()) return;
    if (DeviceInfo::Instance()->OVUID().empty() && !ovuidRequest.IsRunning())
        ovuidRequest = StartRoutine(RequestOVUID());
    // The routine is kept in a member, so a further focus change does not start a second check
    // beside a running one.
    if (!ForceTestOfflineData && !configCheck.IsRunning()) configCheck = StartRoutine(CheckNewConfig());
}

engine::Routine Boot::RequestOVUID() {
    engine::Ref<Boot> self(this);
    engine::Routine request =
        DeviceInfo::Instance()->RequestingOVUID(*gameInfo, [self](const std::string& id) {
            if (Boot* b = self.Get()) b->OnOVUIDCallback(id);
        });
    co_await std::move(request);
}

engine::Routine Boot::CheckNewConfig() {
    // A new configuration goes through the same handler as at the start, so it can change the
    // level list and the settings while the game runs.
    engine::Ref<Boot> self(this);
    engine::Routine check =
        RemoteConfig::Instance()->StartCheckingNewConfig(*gameInfo, [self](const Orvane::GameConfig& c) {
            if (Boot* b = self.Get()) b->OnGameConfigResponse(c);
        });
    co_await std::move(check);
}
