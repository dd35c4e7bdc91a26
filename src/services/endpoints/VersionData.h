#pragma once
#include <string>

namespace Orvane::SDK {

// Body of the newest-build request; the checker sends platform "android".
struct VersionData {
    std::string bundleId;
    std::string platform;

    template <class V>
    void Fields(V& v) {
        v("bundleId", bundleId);
        v("platform", platform);
    }
};

}  // namespace Orvane::SDK
