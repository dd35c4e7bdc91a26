#pragma once
#include <string>

namespace Orvane::SDK {

// Body of the push registration.
struct PushRegisterParams {
    std::string token;  // the messaging token
    std::string platform = "FCM";
    std::string ovUid;
    std::string bundleId;
    std::string country;

    template <class V>
    void Fields(V& v) {
        v("token", token);
        v("platform", platform);
        v("ovUid", ovUid);
        v("bundleId", bundleId);
        v("country", country);
    }
};

}  // namespace Orvane::SDK
