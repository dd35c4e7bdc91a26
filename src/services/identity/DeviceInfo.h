#pragma once
// The device's identity as the maker's service knows it: model, a stable device id, OS
// text, platform ("Android": the game behaves as its phone build), country, advertising
// id with the limited-tracking flag, and the maker user id OVUID, kept under the
// preference "OVUID" and carried by every service request and every log line.
//
// Init gathers the facts once. RequestingOVUID asks the service for an id; only one
// request runs at a time (a second one ends at once without calling back). Under limited
// ad tracking the advertising id is blanked when Init completes, so it never goes out in
// any request.
//
// Main thread, except OVUID, which the log reads from any thread.
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Routine.h"
#include "shell/orvane/GameInfo.h"
#include "shell/utilities/Singleton.h"

namespace Orvane::SDK {

class DeviceInfo : public Orvane::Utilities::Singleton<DeviceInfo> {
public:
    static constexpr std::string_view TAG = "[DeviceInfo]";
    static constexpr const char* OVUID_KEY = "OVUID";

    // The newest one made is the one whose id the log writes. The game uses Instance();
    // tests make their own.
    DeviceInfo();
    ~DeviceInfo();
    DeviceInfo(const DeviceInfo&) = delete;
    DeviceInfo& operator=(const DeviceInfo&) = delete;

    void Init(std::function<void()> callback);
    // Posts AuthenInfo to the id endpoint; the callback gets the id held afterwards
    // (unchanged after a failure, empty when unknown).
    engine::Routine RequestingOVUID(GameInfo gameInfo, std::function<void(const std::string&)> callback);

    const std::string& Platform() const { return platform; }
    const std::string& AdvertisingID() const { return advertisingID; }
    const std::string& DeveloperDeviceID() const { return developerDeviceID; }
    int LimitedAdTrackingInteger() const { return limitedAdTrackingInteger; }
    const std::string& DeviceModel() const { return deviceModel; }
    const std::string& OsVersion() const { return osVersion; }
    // Safe from any thread.
    std::string OVUID() const;
    // The stored country, or asked again (and kept) when it is empty.
    const std::string& Country();
    bool IsInitialized() const { return isInitialized; }
    bool IsRequestingOVUID() const { return isRequestingOVUID; }

private:
    void SetOVUID(std::string id);
    static std::string AskCountry(std::string_view tag);

    std::string platform;
    std::string advertisingID;
    std::string developerDeviceID;
    int limitedAdTrackingInteger = 1;
    std::string country;
    std::string deviceModel;
    std::string osVersion;
    mutable std::mutex idMutex;
    std::string ovUID;
    bool isInitialized = false;
    bool isRequestingOVUID = false;
};

}  // namespace Orvane::SDK
