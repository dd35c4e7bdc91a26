/*
 * Moves typed text into record fields for the inspector panels, returning true only when the value
 * was taken.
 */
#include "editor/inspector/InspectorObjectPanel.h"

#include <cmath>
#include <optional>

#include "gameplay/music/BeatmapNumber.h"

namespace LevelEditor {

bool InspectorObjectPanel::TakeText(std::string& input, std::string& value) {
    if (!IsFieldText(input)) {
        // Refused text is replaced by the stored value, whereas the number methods leave the input
        // as typed.
        input = value;
        return false;
    }
    value = input;
    return true;
}

bool InspectorObjectPanel::TakeInt(const std::string& input, int32_t& value) {
    const std::optional<int32_t> number = Music::BeatmapNumber::ParseInt(input);
    if (!number) return false;
    value = *number;
    return true;
}

bool InspectorObjectPanel::TakeFloat(const std::string& input, float& value) {
    const std::optional<float> number = Music::BeatmapNumber::ParseFloat(input);
    // Infinity and NaN are refused even if they parse.
    if (!number || !std::isfinite(*number)) return false;
    value = *number;
    return true;
}

}  // namespace LevelEditor
