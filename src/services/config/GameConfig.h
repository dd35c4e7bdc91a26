#pragma once
// The game's remote configuration. Its JSON keys and the members of its object image are
// the field names, in this order. A configuration without "levelsData" carries no level
// list (nullopt), which is not the same as an empty one: the campaign then stays as it is.
#include <optional>
#include <string>
#include <vector>

#include "services/config/AdsFrequencyDef.h"

namespace Orvane {

struct GameConfig {
    std::string cfgId = "localConfig";  // sent with every analytics event, stored as "CFGID"
    std::string debugCode;              // unlocks the debug mode
    bool skipEndLevelAds = false;
    AdsFrequencyDef adsFrequencyDef;
    std::optional<std::vector<std::string>> levelsData;  // the campaign, in play order
    int pushNotificationMinLevel = 5;
    int rateLevel = 15;
    bool disableNativeAds = true;
    int audioOffset = 0;      // ms, added to the player's own offset
    std::string databaseUrl;  // the game data archive; empty for the shipped one

    template <class V>
    void Fields(V& v) {
        v("cfgId", cfgId);
        v("debugCode", debugCode);
        v("skipEndLevelAds", skipEndLevelAds);
        v("adsFrequencyDef", adsFrequencyDef);
        v("levelsData", levelsData);
        v("pushNotificationMinLevel", pushNotificationMinLevel);
        v("rateLevel", rateLevel);
        v("disableNativeAds", disableNativeAds);
        v("audioOffset", audioOffset);
        v("databaseUrl", databaseUrl);
    }
    bool operator==(const GameConfig&) const = default;
};

}  // namespace Orvane
