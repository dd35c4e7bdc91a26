#pragma once
// The three ad formats the local ad network serves.
#include <string>

namespace engine::online {

enum class AdFormat { Banner, Interstitial, RewardedVideo };

// The name a network gives the format in its impression data.
inline std::string AdFormatName(AdFormat f) {
    switch (f) {
        case AdFormat::Banner:
            return "Banner";
        case AdFormat::Interstitial:
            return "Fullscreen";
        case AdFormat::RewardedVideo:
            return "Rewarded Video";
    }
    return {};
}

}  // namespace engine::online
