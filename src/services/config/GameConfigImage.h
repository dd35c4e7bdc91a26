#pragma once
// GameConfig as an object image: class "Orvane.GameConfig" with its members in field
// order, adsFrequencyDef a nested "Orvane.AdsFrequencyDef", levelsData a generic list of
// strings (null when the configuration has none).
#include <optional>
#include <string>

#include "engine/data/NrbfValue.h"
#include "services/config/GameConfig.h"

namespace Orvane {

class GameConfigImage {
public:
    static constexpr const char* CLASS_NAME = "Orvane.GameConfig";
    static constexpr const char* ADS_CLASS_NAME = "Orvane.AdsFrequencyDef";

    static engine::NrbfValue ToImage(const GameConfig& config);
    // Nothing, with the reason, when the value is not a GameConfig of this shape.
    static std::optional<GameConfig> FromImage(const engine::NrbfValue& image, std::string* error = nullptr);
};

}  // namespace Orvane
