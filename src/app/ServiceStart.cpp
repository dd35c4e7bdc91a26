/*
 * Brings the services up in one coroutine and turns their answers into settings on the application
 * object. Run chooses between a built-in, an online and an offline configuration, hands the user
 * id on through OnOVUID or OnOVUIDCallback, and ends in Apply whether or not settings were found.
 * CampaignLevels then matches the configuration's level names against the catalogue, so the song
 * data must be loaded by that time. Run keeps the build number in a string shared across the file,
 * and MarkStartUpDone writes it out later, so a start that stops in between leaves the saved
 * number as it was.
 */
#include "app/ServiceStart.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/store/AtomicFile.h"
#include "flow/GameApplication.h"
#include "services/ads/MopubMediation.h"
#include "services/ads/OrvaneTenjin.h"
#include "services/ads/SoomlaWrapper.h"
#include "services/analytics/TrackingManager.h"
#include "services/config/RemoteConfig.h"
#include "services/identity/DeviceInfo.h"
#include "services/identity/OrvaneSDK.h"
#include "services/promo/CrossPromo.h"
#include "services/push/FireBaseMgr.h"
#include "shell/orvane/GameInfo.h"
#include "shell/orvane/OfflineData.h"

namespace ServiceStart {

namespace {

using Orvane::GameConfig;
using Orvane::GameInfo;
using namespace Orvane::SDK;

// Stays empty when no settings could be loaded; MarkStartUpDone then saves nothing.
std::string buildNumber;

// Null means no settings. A named file that cannot be read does not fall back to the resource.
std::shared_ptr<GameInfo> LoadGameInfo(const std::string& file) {
    if (file.empty()) return GameInfo::LoadResource(GAME_INFO_RESOURCE);
    std::string why;
    auto text = engine::AtomicFile::ReadText(file, 1 << 20, &why);
    if (!text) {
        engine::Log::Error("[drivegame] " + file + ": " + why);
        return nullptr;
    }
    return GameInfo::FromText(*text, file);
}

void Apply(GameApplication& app, const GameConfig& config) {
    TrackingManager::Instance()->SetCFGID(config.cfgId);
    Orvane::OfflineData::SetString(TrackingManager::CFGID_KEY, config.cfgId);
    app.PushNotificationMinLevel = config.pushNotificationMinLevel;
    app.RateLevel = config.rateLevel;
    app.DatabaseUrl = config.databaseUrl;
    app.AudioOffset = config.audioOffset;
    if (MopubMediation* ads = MopubMediation::Instance()) ads->SetAdsFrequency(&config.adsFrequencyDef);
    app.SetDebugCode(config.debugCode);
}

// The maker user id is known (or the game is offline with the one it has): the services keyed
// by it take it.
void OnOVUID(const std::string& ovuid) {
    TrackingManager::Instance()->SetOVUID(ovuid);
    SoomlaWrapper::AddExtraUserID(ovuid);
    if (MopubMediation* ads = MopubMediation::Instance()) ads->SetUserID(ovuid);
}

// The maker user id has come from the service: the online services that wait for it go on.
void OnOVUIDCallback(const GameInfo& info, const std::string& ovuid) {
    OnOVUID(ovuid);
    if (FireBaseMgr* push = FireBaseMgr::Instance()) push->SetupInfo(info, ovuid);
    if (Orvane::CrossPromo* promo = Orvane::CrossPromo::Instance()) promo->CheckCrossPromoLink(info);
}

}  // namespace

// The routine suspends while holding app and applied by reference and pointer, so both must
// outlive it; gameInfoFile is taken by value and lives in the coroutine's own frame.
engine::Routine Run(GameApplication& app, std::string gameInfoFile, std::optional<GameConfig>* applied) {
    SoomlaWrapper::Initialize();
    OrvaneTenjin::Instance()->Init();
    std::shared_ptr<GameInfo> info = LoadGameInfo(gameInfoFile);
    std::optional<GameConfig> config;
    if (!info) {
        engine::Log::Error("[drivegame] no service settings; the game runs on its built-in configuration");
        config = GameConfig{};
    } else {
        buildNumber = info->buildNumber;
        TrackingManager* tracker = TrackingManager::Instance();
        tracker->Initialize(*info);
        tracker->FBAppActive(nullptr);
        tracker->SendEvent("open");
        DeviceInfo* device = DeviceInfo::Instance();
        if (!device->IsInitialized()) device->Init(nullptr);
        if (Orvane::CrossPromo* promo = Orvane::CrossPromo::Instance()) co_await promo->LoadDefaultData();
        // Without a service address (the shipped settings) there is nobody to ask: the game
        // runs on its shipped configuration, as it does with no connection.
        const bool hasService = !info->apiURL.empty();
        if (!hasService) engine::Log::Info("[drivegame] no maker service address: the game runs offline");
        // With no service address the connection is not even asked about.
        const bool online = hasService && OrvaneSDK::IsInternetConnected();
        if (online && device->OVUID().empty()) co_await device->RequestingOVUID(*info, nullptr);
        // An id that was already stored also takes the online path, so push and cross-promotion
        // are set up on every online start, not just after a request.
        if (online)
            OnOVUIDCallback(*info, device->OVUID());
        else
            OnOVUID(device->OVUID());
        // Capturing config by reference works because it lives in the coroutine frame across the
        // waits below; if take is never called, config stays empty and the check after the load
        // fills it.
        auto take = [&config](const GameConfig& c) { config = c; };
        RemoteConfig* remote = RemoteConfig::Instance();
        if (online)
            co_await remote->StartLoadingConfig(*info, take);
        else
            co_await remote->LoadOfflineConfig(take, RemoteConfig::IsNewBuild(*info));
        if (!config) {
            engine::Log::Error("[drivegame] no configuration came; the game runs on its built-in one");
            config = GameConfig{};
        }
    }
    Apply(app, *config);
    if (applied) *applied = config;
}

std::vector<std::string> CampaignLevels(const GameApplication& app, const GameConfig& config) {
    std::vector<std::string> current;
    if (const auto* list = app.GetLevelList())
        current = *list;
    else
        for (const auto& s : app.GetSongList()) current.push_back(s->name);
    if (!config.levelsData) {
        engine::Log::Info("[drivegame] the configuration lists no levels; the campaign keeps its own");
        return current;
    }
    std::vector<std::string> levels;
    // Order and repeats are kept and unknown names are dropped: a list of a, x, b with no song x
    // gives a, b. An empty list ends in the fallback below, like a list of unknown names.
    for (const std::string& name : *config.levelsData) {
        if (app.GetSongData(name))
            levels.push_back(name);
        else
            engine::Log::Error("[drivegame] the configuration lists \"" + name + "\", which no song is");
    }
    if (levels.empty()) {
        engine::Log::Error(
            "[drivegame] none of the configuration's levels is a song; the campaign keeps its own");
        return current;
    }
    return levels;
}

void MarkStartUpDone() {
    if (!buildNumber.empty())
        Orvane::OfflineData::SetString(Orvane::SDK::RemoteConfig::BUILD_NUMBER_KEY, buildNumber);
}

}  // namespace ServiceStart
