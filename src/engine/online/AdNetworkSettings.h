#pragma once
// How the local ad network behaves. The game reads it from preferences keys of its own
// (FromPreferences); tests and scripts change it through LocalAdNetwork::SetBehaviour.
//   "ads_fill_rate"     0 to 1: the share of requests that get an ad (default 1)
//   "ads_load_latency"  seconds of real time from a request to its answer (default 1)
//   "ads_error"         the error text of a request that gets none (default "No fill")
// The three apply to every format.
#include <string>

namespace engine {
class Preferences;
}

namespace engine::online {

struct AdBehaviour {
    double fillRate = 1;
    double loadLatencySeconds = 1;
    std::string error = "No fill";
    // Rewarded videos: the reward is told this many seconds after the player closes the
    // video instead of when its countdown ends (negative: at the end of the countdown), as
    // some networks do.
    double rewardAfterCloseSeconds = -1;
};

struct AdNetworkSettings {
    static constexpr const char* kFillRateKey = "ads_fill_rate";
    static constexpr const char* kLatencyKey = "ads_load_latency";
    static constexpr const char* kErrorKey = "ads_error";

    AdBehaviour banner, interstitial, rewardedVideo;
    int setupFrames = 3;               // frames from the start of the set-up to its end
    double bannerRefreshSeconds = 30;  // a shown banner's automatic refresh
    double interstitialCloseDelay = 2;
    double rewardedVideoSeconds = 5;

    static AdNetworkSettings FromPreferences(const Preferences& prefs);
};

}  // namespace engine::online
