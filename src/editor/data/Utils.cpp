#include "editor/data/Utils.h"

#include <cmath>

#include "engine/core/Numbers.h"

namespace LevelEditor {

std::string Utils::FormatTime(double seconds) {
    if (!std::isfinite(seconds)) return "--:--.---";
    const double rounded = std::nearbyint(seconds * 1000.0);  // halves to even
    // Whole minutes stay exact in a double far past any song; beyond that the text is meaningless.
    constexpr double LIMIT = 9.0e15;
    long long ms = static_cast<long long>(std::fmin(std::fabs(rounded), LIMIT));
    const long long minutes = ms / 60000;
    const long long secs = ms / 1000 - 60 * minutes;
    std::string text = rounded < 0 ? "-" : "";
    text += engine::Numbers::FormatPadded(minutes, 2);
    text += ':';
    text += engine::Numbers::FormatPadded(secs, 2);
    text += '.';
    text += engine::Numbers::FormatPadded(ms % 1000, 3);
    return text;
}

}  // namespace LevelEditor
