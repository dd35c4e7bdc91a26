#pragma once
// The game's remote configuration, obtained at start-up. The service says which
// configuration file applies to this build; the file is downloaded (once more through the
// service's proxy when its own address fails) only when its address differs from the one
// the cache "save.bin" came from (preference "ConfigURL"). Every failure falls back: to
// the cache, or to the image shipped as "Config/data.bin" in the streaming assets when
// the build changed or the cache is missing or unreadable, and, when even that cannot be
// read, to the built-in GameConfig defaults. So a started load always calls back, once,
// and start-up never waits for ever on the splash.
//
//   situation                                        record delivered
//   offline, same build, cache readable              cache
//   offline, build changed (or first run)            shipped, which replaces the cache
//   online, service error or status other than 200   as offline
//   online, new address (contains "http")            downloaded; on failure as offline
//   online, the address the cache came from          cache (shipped when unreadable)
//   online, no address or an unreadable reply        shipped
//
// Every request has a time-out: the service's 5 s, the download's and the proxy's 30 s.
// One StartLoadingConfig runs at a time; a second one meanwhile ends without calling back.
// Main thread.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Routine.h"
#include "services/config/GameConfig.h"
#include "shell/orvane/GameInfo.h"
#include "shell/utilities/Singleton.h"

namespace Orvane::SDK {

class DeviceInfo;

class RemoteConfig : public Orvane::Utilities::Singleton<RemoteConfig> {
public:
    static constexpr const char* CONFIG_FILE = "save.bin";
    static constexpr const char* CONFIG_URL_KEY = "ConfigURL";
    static constexpr const char* BUILD_NUMBER_KEY = "BUILD_NUMBER";
    static constexpr const char* SHIPPED_CONFIG = "Config/data.bin";
    // Where an unreadable cache is kept aside.
    static constexpr const char* DAMAGED_CONFIG_FILE = "save.bin.damaged";
    static constexpr std::string_view TAG = "[RemoteConfig]";
    static constexpr std::string_view PROXY_TAG = "[ProxyRetry-RemoteConfig]";

    using Callback = std::function<void(const GameConfig&)>;

    // The device whose user id and platform go into the request; the game's by default.
    explicit RemoteConfig(DeviceInfo* device = nullptr);
    RemoteConfig(const RemoteConfig&) = delete;
    RemoteConfig& operator=(const RemoteConfig&) = delete;

    // The proxy's base address; empty (the default): the service's own base address.
    void SetProxyAddress(std::string address) { proxyAddress = std::move(address); }

    engine::Routine StartLoadingConfig(GameInfo gameInfo, Callback callbackRes);
    engine::Routine LoadOfflineConfig(Callback callbackRes, bool forceLoadDefault);
    engine::Routine LoadOnlineConfig(std::string url, Callback callbackRes, bool forceLoadDefault);
    engine::Routine RetryingWithProxyURL(std::string url,
                                         std::function<void(const std::string&)> callbackDone);
    engine::Routine LoadStreamingAssetConfig(Callback callbackRes);
    // StartLoadingConfig unless a usable answer came in this run (for when the connection
    // comes back).
    engine::Routine StartCheckingNewConfig(GameInfo gameInfo, Callback callbackRes);

    bool IsOnlineConfigLoaded() const { return isOnlineConfigLoaded; }
    bool IsRequestingConfig() const { return isRequestingConfig; }

    // Whether the stored "BUILD_NUMBER" (empty when none) differs from this build's.
    static bool IsNewBuild(const GameInfo& gameInfo);
    // A configuration file's JSON; absent keys keep their defaults.
    static std::optional<GameConfig> ParseConfig(std::string_view json, std::string* error = nullptr);

private:
    DeviceInfo& Device() const;
    std::string ProxyBase(const GameInfo& gameInfo) const;
    // Writes "save.bin"; removes it when the write fails, so no stale cache stays behind.
    static bool SaveCache(const GameConfig& config);

    DeviceInfo* device;
    std::string proxyAddress;
    std::string lastProxyBase;
    bool isOnlineConfigLoaded = false;
    bool isRequestingConfig = false;
};

}  // namespace Orvane::SDK
