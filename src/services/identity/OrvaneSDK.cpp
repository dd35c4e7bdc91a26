/*
 * Forwards questions about the device to the platform layer, and offers the internet check in a
 * background form too.
 */
#include "services/identity/OrvaneSDK.h"

#include "engine/core/Resources.h"
#include "engine/platform/DeviceFacts.h"

namespace Orvane::SDK {

std::optional<std::string> OrvaneSDK::GetCountryCode(std::string* error) {
    return engine::DeviceFacts::CountryCode(error);
}

bool OrvaneSDK::IsAppInstalled(const std::string& bundleID) {
    return engine::DeviceFacts::IsPackageInstalled(bundleID);
}

bool OrvaneSDK::IsInternetConnected() { return engine::DeviceFacts::IsInternetReachable(); }

void OrvaneSDK::CheckInternetConnection(std::function<void(bool)> done) {
    // The outer function does the probe and returns an inner one that delivers the answer. The
    // inner one holds its own copy of `done`, so it does not depend on the outer one staying
    // alive.
    engine::Resources::RunInBackground([done = std::move(done)]() -> std::function<void()> {
        const bool connected = engine::DeviceFacts::IsInternetReachable();
        return [done, connected] {
            if (done) done(connected);
        };
    });
}

}  // namespace Orvane::SDK
