#pragma once
// The bridge to what the device itself knows, for the maker's services: the country, the
// internet check and the SDK's version. On this desktop build the answers come from
// engine::DeviceFacts.
#include <functional>
#include <optional>
#include <string>

namespace Orvane::SDK {

class OrvaneSDK {
public:
    static constexpr const char* SDK_VERSION = "0.1.4";

    // The device's country code as the platform gives it (not yet upper-cased); nothing,
    // with the reason, when it has none.
    static std::optional<std::string> GetCountryCode(std::string* error = nullptr);
    static bool IsInternetConnected();
    // The same check on a worker thread, so that a slow probe never holds a frame; `done`
    // gets the answer on the main thread in a later frame.
    static void CheckInternetConnection(std::function<void(bool)> done);
    // Whether the game of that package id is on the device.
    static bool IsAppInstalled(const std::string& bundleID);
    static std::string GetVersion() { return SDK_VERSION; }
};

}  // namespace Orvane::SDK
