/*
 * Answers which charts a song offers and builds its leaderboard keys, by searching or walking the
 * difficulties list, whose order decides the fallback and the version lookup.
 */
#include "shell/catalogue/SongData.h"

#include <algorithm>

std::string SongData::GetLeaderboardPath(BeatmapDifficulty d) const {
    std::string path = name + "|" + std::to_string(static_cast<int>(d));
    auto it = std::find(difficulties.begin(), difficulties.end(), d);
    if (it == difficulties.end()) return path;
    size_t position = static_cast<size_t>(it - difficulties.begin());
    // versions may be shorter than difficulties, and a missing entry adds no suffix, just like
    // version 1: HARD gives "name|2", but with version 3 "name|2_v3".
    if (position < versions.size() && versions[position] >= 2)
        path += "_v" + std::to_string(versions[position]);
    return path;
}

bool SongData::HasDifficulty(BeatmapDifficulty d) const {
    return std::find(difficulties.begin(), difficulties.end(), d) != difficulties.end();
}

BeatmapDifficulty SongData::GetDefaultDifficulty() const {
    if (HasDifficulty(BeatmapDifficulty::NORMAL)) return BeatmapDifficulty::NORMAL;
    return difficulties.empty() ? BeatmapDifficulty::UNKNOWN : difficulties.front();
}

BeatmapDifficulty SongData::GetValidDifficulty(BeatmapDifficulty d) const {
    return HasDifficulty(d) ? d : GetDefaultDifficulty();
}

int SongData::GetDifficultyMask() const {
    int mask = 0;
    for (BeatmapDifficulty d : difficulties) {
        int n = static_cast<int>(d);
        // The range test keeps UNKNOWN (-1) out of the shift, where a negative count is undefined;
        // EASY and HARD give 1 | 4 = 5.
        if (n >= 0 && n < static_cast<int>(BeatmapDifficulty::COUNT)) mask |= 1 << n;
    }
    return mask;
}
