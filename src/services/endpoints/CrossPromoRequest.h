#pragma once
#include <string>

namespace Orvane::SDK {

// Body of the promotion fetch.
struct CrossPromoRequest {
    std::string ovUid;
    std::string platform;
    std::string bundleId;

    template <class V>
    void Fields(V& v) {
        v("ovUid", ovUid);
        v("platform", platform);
        v("bundleId", bundleId);
    }
};

}  // namespace Orvane::SDK
