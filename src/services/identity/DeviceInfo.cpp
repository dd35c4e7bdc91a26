/*
 * Collects the facts that identify this device and obtains the maker's user id for it. Init reads
 * the platform facts and the stored id, and must come before RequestingOVUID, which sends them to
 * the service and keeps the id it answers. The id is also read by the logger through a callback
 * set in the constructor, so it has its own mutex, and a second mutex guards which instance the
 * logger reads.
 */
#include "services/identity/DeviceInfo.h"

#include <algorithm>
#include <cctype>

#include "engine/platform/DeviceFacts.h"
#include "services/endpoints/MakerEndpoints.h"
#include "services/identity/OrvaneSDK.h"
#include "shell/orvane/Logger.h"
#include "shell/orvane/OfflineData.h"

namespace Orvane::SDK {

namespace {

// The device identity whose id the log writes; the lock keeps it alive while read.
std::mutex logSourceMutex;
DeviceInfo* logSource = nullptr;

std::string Upper(std::string s) {
    // Going through unsigned char matters: std::toupper is undefined for negative values, which a
    // plain char can hold.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

}  // namespace

DeviceInfo::DeviceInfo() {
    {
        std::lock_guard<std::mutex> lock(logSourceMutex);
        logSource = this;
    }
    // The callback looks up logSource on each call instead of capturing `this`, so it gives an
    // empty id once the instance is destroyed. It takes idMutex while holding logSourceMutex, so
    // nothing may log while holding idMutex.
    Logger::SetUserIdSource([] {
        std::lock_guard<std::mutex> lock(logSourceMutex);
        return logSource ? logSource->OVUID() : std::string();
    });
}

DeviceInfo::~DeviceInfo() {
    std::lock_guard<std::mutex> lock(logSourceMutex);
    // Only the current source clears the pointer. If A is made, then B, destroying A leaves B as
    // the source.
    if (logSource == this) logSource = nullptr;
}

std::string DeviceInfo::OVUID() const {
    // Returned as a copy made under the lock; a reference could be read while SetOVUID changes the
    // string.
    std::lock_guard<std::mutex> lock(idMutex);
    return ovUID;
}

void DeviceInfo::SetOVUID(std::string id) {
    std::lock_guard<std::mutex> lock(idMutex);
    ovUID = std::move(id);
}

std::string DeviceInfo::AskCountry(std::string_view tag) {
    std::string why;
    auto code = OrvaneSDK::GetCountryCode(&why);
    if (!code) {
        Logger::Error(why, tag);
        return {};
    }
    return Upper(*code);
}

const std::string& DeviceInfo::Country() {
    // A failed answer leaves the country empty, so the next call asks again; once it is known the
    // platform is not asked.
    if (country.empty()) country = AskCountry("[DeviceInfo-country]");
    return country;
}

void DeviceInfo::Init(std::function<void()> callback) {
    // A repeated Init returns without running its callback.
    if (isInitialized) return;
    isInitialized = true;
    deviceModel = engine::DeviceFacts::Model();
    developerDeviceID = engine::DeviceFacts::DeveloperDeviceId();
    Logger::Important("Start Getting Country", TAG);
    country = AskCountry(TAG);
    Logger::Important("Getting Country: " + country, TAG);
    // Loaded before any request is made, so that the service is sent the id this device already
    // has.
    SetOVUID(OfflineData::GetString(OVUID_KEY));
    engine::DeviceFacts::AdvertisingId answer;
    // The answer is captured by reference and read just below, which relies on the callback
    // running before this call returns.
    engine::DeviceFacts::RequestAdvertisingId(
        [&](const engine::DeviceFacts::AdvertisingId& a) { answer = a; });
    osVersion = engine::DeviceFacts::OsText();
    platform = "Android";
    advertisingID = answer.id;
    // The flag is the reverse of the platform's: tracking enabled gives 0, disabled gives 1.
    limitedAdTrackingInteger = answer.trackingEnabled ? 0 : 1;
    // Under limited tracking the id is never held, so no request can carry it.
    if (limitedAdTrackingInteger != 0) advertisingID.clear();
    if (!answer.error.empty()) Logger::Error("[DeviceInfo]advertisingID error: " + answer.error);
    if (callback) callback();
}

engine::Routine DeviceInfo::RequestingOVUID(GameInfo gameInfo,
                                            std::function<void(const std::string&)> callback) {
    if (isRequestingOVUID) co_return;
    isRequestingOVUID = true;
    // Cleared however the routine ends, a stopped one too, so later requests can run.
    struct Busy {
        bool& flag;
        ~Busy() { flag = false; }
    } busy{isRequestingOVUID};
    if (limitedAdTrackingInteger != 0) advertisingID.clear();
    AuthenInfo body;
    body.advertisingId = advertisingID;
    body.developerDeviceId = developerDeviceID;
    body.bundleId = engine::DeviceFacts::PackageId();
    body.platform = platform;
    body.country = country;
    body.device = deviceModel;
    body.osVersion = osVersion;
    body.ovUid = OVUID();
    body.facebookId = "";
    WebRequest request = MakerEndpoints::UserId(gameInfo, body);
    co_await request.Send();
    // Transport errors, HTTP errors and codes other than 200 leave the held id as it was; only a
    // 200 answer can change it.
    if (request.isNetworkError() || request.isHttpError()) {
        Logger::Error(std::to_string(request.responseCode()) +
                      " - Authen Error with message: " + request.error());
    } else if (request.responseCode() != 200) {
        Logger::Info("[Authen]Response code: " + std::to_string(request.responseCode()));
    } else {
        Logger::Error(std::to_string(request.responseCode()) +
                      "Authen response - Message: " + request.text());
        std::string why;
        auto id = MakerEndpoints::ParseUserId(request.text(), &why);
        if (!id) {
            // An unreadable answer empties the id in memory but leaves the stored preference,
            // which the next run's Init loads again.
            SetOVUID({});
            Logger::Error(why);
        } else {
            SetOVUID(*id);
            // An empty id is held but not stored, so it does not overwrite an earlier id in the
            // preferences.
            if (!id->empty()) OfflineData::SetString(OVUID_KEY, *id);
        }
        Logger::Info("[Authen]Response OVUID: " + OVUID());
    }
    request.Dispose();
    // Cleared ahead of the callback, which therefore sees IsRequestingOVUID as false.
    isRequestingOVUID = false;
    if (callback) callback(OVUID());
}

}  // namespace Orvane::SDK
