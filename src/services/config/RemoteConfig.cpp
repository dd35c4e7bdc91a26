/*
 * Gets the game configuration from the first source that works: the online file, its cached copy,
 * the image shipped with the game, the built-in defaults. StartLoadingConfig asks the service
 * which file applies, then downloads it or turns to the cache, and the path taken ends by handing
 * one configuration to the callback. The link stored under CONFIG_URL_KEY tells which file the
 * cache came from and must change only together with the cache. The stored build number decides
 * whether a fallback may use the cache at all. Once isOnlineConfigLoaded is set,
 * StartCheckingNewConfig asks no more.
 */
#include "services/config/RemoteConfig.h"

#include <charconv>
#include <filesystem>
#include <system_error>

#include "engine/platform/DeviceFacts.h"
#include "engine/store/Folders.h"
#include "services/config/GameConfigImage.h"
#include "services/endpoints/MakerEndpoints.h"
#include "services/identity/DeviceInfo.h"
#include "shell/orvane/JsonRecord.h"
#include "shell/orvane/Logger.h"
#include "shell/orvane/OfflineData.h"
#include "shell/orvane/Utils.h"

namespace Orvane::SDK {

namespace {

// Clears a busy flag however the routine ends, a stopped one too.
struct Busy {
    bool& flag;
    ~Busy() { flag = false; }
};

// The whole text must be a number that fits an int: "42" gives 42, while "42b", " 42" and an empty
// text are logged and give 0.
int ParseBuildNumber(const std::string& text) {
    int n = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), n);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) {
        Logger::Error("the build number \"" + text + "\" is not a whole number", RemoteConfig::TAG);
        return 0;
    }
    return n;
}

}  // namespace

RemoteConfig::RemoteConfig(DeviceInfo* device) : device(device) {}

DeviceInfo& RemoteConfig::Device() const { return device ? *device : *DeviceInfo::Instance(); }

std::string RemoteConfig::ProxyBase(const GameInfo& gameInfo) const {
    // The address in the game info is Base64 and has to be decoded; an address set on this object
    // wins and is used as it stands.
    return proxyAddress.empty() ? Utils::DecodeBase64(gameInfo.apiURL) : proxyAddress;
}

// Only compares and stores nothing, so the answer stays the same until the stored build number is
// changed.
bool RemoteConfig::IsNewBuild(const GameInfo& gameInfo) {
    return OfflineData::GetString(BUILD_NUMBER_KEY) != gameInfo.buildNumber;
}

std::optional<GameConfig> RemoteConfig::ParseConfig(std::string_view json, std::string* error) {
    return JsonRecord::FromText<GameConfig>(json, error);
}

// After a failed write the file is deleted, so that whatever the write left behind is not read
// later as a configuration. The result tells the caller whether the link may be recorded for this
// cache.
bool RemoteConfig::SaveCache(const GameConfig& config) {
    if (Utils::SaveFile(GameConfigImage::ToImage(config), CONFIG_FILE)) return true;
    Utils::DeleteSaveFile(CONFIG_FILE);
    return false;
}

engine::Routine RemoteConfig::StartLoadingConfig(GameInfo gameInfo, Callback callbackRes) {
    if (isRequestingConfig) co_return;
    isRequestingConfig = true;
    // Comes after the busy check on purpose: a second call that returns there must not clear the
    // flag while the first is still running.
    Busy busy{isRequestingConfig};
    // With a new build, a failed request must not fall back to the cache of the build before, so
    // the offline path is told to skip it.
    bool forceLoadDefault = IsNewBuild(gameInfo);
    // Kept for RetryingWithProxyURL, which is not given the game info.
    lastProxyBase = ProxyBase(gameInfo);

    DeviceInfo& info = Device();
    RemoteConfigRequestInfo body;
    body.bundleId = engine::DeviceFacts::PackageId();
    body.ovUid = info.OVUID();
    body.platform = info.Platform();
    body.buildNumber = ParseBuildNumber(gameInfo.buildNumber);
    WebRequest request = MakerEndpoints::RemoteConfig(gameInfo, body);
    co_await request.Send();

    if (request.isNetworkError() || request.isHttpError()) {
        Logger::Error("Error: " + request.error());
        co_await LoadOfflineConfig(callbackRes, forceLoadDefault);
    } else if (request.responseCode() != 200) {
        co_await LoadOfflineConfig(callbackRes, forceLoadDefault);
    } else {
        std::string why;
        std::optional<ResponseData> reply = MakerEndpoints::ParseResponseData(request.text(), &why);
        if (!reply) Logger::Error(why, TAG);
        const std::string storedUrl = OfflineData::GetString(CONFIG_URL_KEY);
        const bool namesFile = reply && MakerEndpoints::NamesConfigFile(*reply);
        // Only a link other than the stored one is downloaded. With "A" stored, a reply naming "A"
        // uses the cache and a reply naming "B" fetches B.
        if (namesFile && reply->message != storedUrl) {
            co_await LoadOnlineConfig(reply->message, callbackRes, forceLoadDefault);
        } else {
            isOnlineConfigLoaded = true;
            // The cache is current when the service names the file it came from, whatever
            // the build; with no file named, the shipped one applies.
            forceLoadDefault = !namesFile;
            co_await LoadOfflineConfig(callbackRes, forceLoadDefault);
        }
    }
    request.Dispose();
}

engine::Routine RemoteConfig::LoadOnlineConfig(std::string url, Callback callbackRes, bool forceLoadDefault) {
    WebRequest request = Utils::GetDownloadRequest(url);
    co_await request.Send();
    // Stays empty when both the direct download and the proxy fail. An empty text is the one sign
    // of failure tested below, so an empty reply counts as a failure too.
    std::string result;
    if (request.isNetworkError() || request.isHttpError()) {
        Logger::Error("Error: " + request.error() + " - url: " + url);
        // The callback may hold a reference to the local result because this routine stays
        // suspended, with its locals alive, until the retry has ended.
        co_await RetryingWithProxyURL(url, [&result](const std::string& text) { result = text; });
    } else {
        result = request.text();
    }
    request.Dispose();
    if (result.empty()) {
        co_await LoadOfflineConfig(callbackRes, forceLoadDefault);
        co_return;
    }
    std::string why;
    std::optional<GameConfig> config = ParseConfig(result, &why);
    if (!config) {
        Logger::Error(why, TAG);
        // The text could not be parsed, so a later StartCheckingNewConfig may ask again. The link
        // is not stored either, so the same file would be downloaded anew.
        isOnlineConfigLoaded = false;
        co_await LoadOfflineConfig(callbackRes, forceLoadDefault);
        co_return;
    }
    // The link is recorded only once the cache is written. Otherwise the next reply naming this
    // link would be answered from a cache that does not hold it. The callback gets the
    // configuration even when the write fails.
    if (SaveCache(*config)) OfflineData::SetString(CONFIG_URL_KEY, url);
    if (callbackRes) callbackRes(*config);
    isOnlineConfigLoaded = true;
}

engine::Routine RemoteConfig::RetryingWithProxyURL(std::string url,
                                                   std::function<void(const std::string&)> callbackDone) {
    // The link goes unescaped: the proxy takes the rest of the address as it is.
    WebRequest request =
        MakerEndpoints::ProxyDownload(lastProxyBase.empty() ? proxyAddress : lastProxyBase, url);
    co_await request.Send();
    std::string text;
    if (request.isNetworkError() || request.isHttpError())
        Logger::Error(request.error(), PROXY_TAG);
    else
        text = request.text();
    request.Dispose();
    // Called after a failure too, with an empty text, so the caller has a single case to test.
    if (callbackDone) callbackDone(text);
}

engine::Routine RemoteConfig::LoadOfflineConfig(Callback callbackRes, bool forceLoadDefault) {
    if (!forceLoadDefault && Utils::IsSaveFileExist(CONFIG_FILE)) {
        std::string why;
        // Reading the file and converting its image can each fail; either leaves its reason in
        // why, and cached stays empty.
        std::optional<GameConfig> cached;
        if (auto image = Utils::LoadFile(CONFIG_FILE, GameConfigImage::CLASS_NAME, &why))
            cached = GameConfigImage::FromImage(*image, &why);
        if (cached) {
            if (callbackRes) callbackRes(*cached);
            co_await engine::NextFrame();
            co_return;
        }
        Logger::Error(why);
        // Kept aside rather than lost: it may still tell what went wrong.
        std::error_code ec;
        // Moving the file away also keeps the next start from failing on it again; when it cannot
        // be moved, deleting it does the same. The error code form reports a failure without
        // throwing. Either way the shipped configuration is used next.
        std::filesystem::rename(Utils::GetPersistentPath(CONFIG_FILE),
                                Utils::GetPersistentPath(DAMAGED_CONFIG_FILE), ec);
        if (ec) Utils::DeleteSaveFile(CONFIG_FILE);
    }
    co_await LoadStreamingAssetConfig(callbackRes);
}

engine::Routine RemoteConfig::LoadStreamingAssetConfig(Callback callbackRes) {
    const std::string path = engine::Folders::StreamingAssets() + "/" + SHIPPED_CONFIG;
    std::string why;
    std::optional<GameConfig> shipped;
    if (auto image = Utils::LoadFileFullPath(path, GameConfigImage::CLASS_NAME, &why))
        shipped = GameConfigImage::FromImage(*image, &why);
    if (!shipped) {
        // Without even the shipped image the game still starts, on the built-in defaults;
        // nothing is cached, so the next start tries the shipped image again.
        Logger::Error("cannot read the shipped configuration " + path + ": " + why + "; using the defaults");
        if (callbackRes) callbackRes(GameConfig{});
        co_return;
    }
    if (callbackRes) callbackRes(*shipped);
    SaveCache(*shipped);
    // The shipped configuration came from no link. Were the old one left here, a reply naming it
    // would count the cache as current and the online file would not be fetched.
    OfflineData::SetString(CONFIG_URL_KEY, "");
}

engine::Routine RemoteConfig::StartCheckingNewConfig(GameInfo gameInfo, Callback callbackRes) {
    // Until the service has settled the matter, each call tries again; one made while a request is
    // running ends at the busy check, without running its callback.
    if (isOnlineConfigLoaded) co_return;
    co_await StartLoadingConfig(std::move(gameInfo), std::move(callbackRes));
}

}  // namespace Orvane::SDK
