#include "services/identity/OrvaneSDK.h"

#include "engine/platform/DeviceFacts.h"

namespace Orvane::SDK {

std::optional<std::string> OrvaneSDK::GetCountryCode(std::string* error) {
    return engine::DeviceFacts::CountryCode(error);
}

bool OrvaneSDK::IsAppInstalled(const std::string& bundleID) {
    return engine::DeviceFacts::IsPackageInstalled(bundleID);
}

bool OrvaneSDK::IsInternetConnected() { return engine::DeviceFacts::IsInternetReachable(); }

}  // namespace Orvane::SDK
