#pragma once
// The configuration asset (resource "Config/GameInfo", a JSON file
// {"type": "GameInfo", ...}): the maker service's base address, stored base64-encoded
// and decoded before use, the endpoint paths appended to it, the service token sent in
// "Orvane-Token", the platform application ids, and the build's number and version.
// All fields are texts; buildNumber must be the text of a whole number.
#include <memory>
#include <string>

#include "engine/core/Resources.h"

namespace Orvane {

class GameInfo : public engine::Asset {
public:
    std::string apiURL;  // base64 of the base address
    std::string remoteConfigAPI;
    std::string trackingConnectAPI;  // kept for the analytics connection; unused
    std::string trackingEventAPI;
    std::string playerAuthAPI;
    std::string orvaneToken;
    std::string ggpPublicKey;
    std::string iOSAppID;
    std::string FBAppID;
    std::string adMobAndroidAppID;
    std::string adMobIosAppID;
    std::string buildNumber;
    std::string buildVersion;

    template <class V>
    void Fields(V& v) {
        v("apiURL", apiURL);
        v("remoteConfigAPI", remoteConfigAPI);
        v("trackingConnectAPI", trackingConnectAPI);
        v("trackingEventAPI", trackingEventAPI);
        v("playerAuthAPI", playerAuthAPI);
        v("orvaneToken", orvaneToken);
        v("ggpPublicKey", ggpPublicKey);
        v("iOSAppID", iOSAppID);
        v("FBAppID", FBAppID);
        v("adMobAndroidAppID", adMobAndroidAppID);
        v("adMobIosAppID", adMobIosAppID);
        v("buildNumber", buildNumber);
        v("buildVersion", buildVersion);
    }

    // Null (logged) when the file is missing, is not a GameInfo, or has an unknown key.
    static std::shared_ptr<GameInfo> LoadResource(const std::string& resourcePath);
    // The same from JSON text; fileName names it in log lines.
    static std::shared_ptr<GameInfo> FromText(const std::string& text, const std::string& fileName);
};

}  // namespace Orvane
