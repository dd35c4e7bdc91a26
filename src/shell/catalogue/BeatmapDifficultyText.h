#pragma once
// The two text forms of a difficulty: the catalogue's words ("easy" ... "expert+") and
// the names of the beatmaps inside a song bundle ("easy" ... "expert_plus").
#include <string>
#include <string_view>

#include "shell/catalogue/BeatmapDifficulty.h"

class BeatmapDifficultyText {
public:
    // Exact and case-sensitive; UNKNOWN for any other text.
    static BeatmapDifficulty Lookup(std::string_view text);
    // The beatmap's name in a song bundle; empty for UNKNOWN and COUNT.
    static std::string BundleName(BeatmapDifficulty d);
};
