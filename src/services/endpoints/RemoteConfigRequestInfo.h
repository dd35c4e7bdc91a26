#pragma once
#include <string>

namespace Orvane::SDK {

// Body of the remote-configuration request; buildNumber goes as a JSON number.
struct RemoteConfigRequestInfo {
    std::string bundleId;
    std::string ovUid;
    std::string platform;
    int buildNumber = 0;

    template <class V>
    void Fields(V& v) {
        v("bundleId", bundleId);
        v("ovUid", ovUid);
        v("platform", platform);
        v("buildNumber", buildNumber);
    }
};

}  // namespace Orvane::SDK
