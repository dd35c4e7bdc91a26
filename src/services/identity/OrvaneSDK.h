#pragma once
// The bridge to what the device itself knows, for the maker's services: the country, the
// internet check and the SDK's version. On this desktop build the answers come from
// engine::DeviceFacts.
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
    // Whether the game of that package id is on the device.
    static bool IsAppInstalled(const std::string& bundleID);
    static std::string GetVersion() { return SDK_VERSION; }
};

}  // namespace Orvane::SDK
