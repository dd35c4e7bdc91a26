#pragma once
#include <string>

namespace Orvane::SDK {

// One promotion as the service sends it (the fetch answers a JSON array of these).
struct CrossPromoResponse {
    std::string imageLink;  // a sprite sheet; may be empty
    std::string clickedLink;
    std::string name;
    std::string impressionLink;
    std::string campaignId;
    std::string bundleId;
    std::string appId;
    std::string resolution;  // one frame's size, "256x256"

    template <class V>
    void Fields(V& v) {
        v("imageLink", imageLink);
        v("clickedLink", clickedLink);
        v("name", name);
        v("impressionLink", impressionLink);
        v("campaignId", campaignId);
        v("bundleId", bundleId);
        v("appId", appId);
        v("resolution", resolution);
    }
};

}  // namespace Orvane::SDK
