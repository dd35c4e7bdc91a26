#include "engine/online/AdNetworkSettings.h"

#include <algorithm>
#include <cmath>

#include "engine/store/Preferences.h"

namespace engine::online {

AdNetworkSettings AdNetworkSettings::FromPreferences(const Preferences& prefs) {
    AdNetworkSettings s;
    AdBehaviour b;
    // A hand-edited value out of range is pulled back in rather than trusted: a latency of
    // hours would look like an ad network that never answers.
    const float fill = prefs.GetFloat(kFillRateKey, float(b.fillRate));
    b.fillRate = std::isfinite(fill) ? std::clamp(double(fill), 0.0, 1.0) : 1.0;
    const float latency = prefs.GetFloat(kLatencyKey, float(b.loadLatencySeconds));
    b.loadLatencySeconds = std::isfinite(latency) ? std::clamp(double(latency), 0.0, 60.0) : 1.0;
    const std::string error = prefs.GetString(kErrorKey);
    if (!error.empty()) b.error = error.substr(0, 200);
    s.banner = s.interstitial = s.rewardedVideo = b;
    return s;
}

}  // namespace engine::online
