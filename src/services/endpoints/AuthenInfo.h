#pragma once
#include <string>

namespace Orvane::SDK {

// Body of the user-id request; the service answers {"ovuid":"<id>"}.
struct AuthenInfo {
    std::string advertisingId;  // empty under limited ad tracking
    std::string developerDeviceId;
    std::string bundleId;
    std::string platform;
    std::string country;
    std::string device;
    std::string osVersion;
    std::string ovUid;  // the id held so far, possibly empty
    std::string facebookId;

    template <class V>
    void Fields(V& v) {
        v("advertisingId", advertisingId);
        v("developerDeviceId", developerDeviceId);
        v("bundleId", bundleId);
        v("platform", platform);
        v("country", country);
        v("device", device);
        v("osVersion", osVersion);
        v("ovUid", ovUid);
        v("facebookId", facebookId);
    }
};

}  // namespace Orvane::SDK
