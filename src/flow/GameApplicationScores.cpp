/*
 * Keeps the best score for each song and difficulty in the offline store, raising it only for a
 * strictly greater score.
 */
#include <algorithm>

#include "flow/GameApplication.h"
#include "shell/orvane/OfflineData.h"

int GameApplication::GetHighScore(const SongData& song, BeatmapDifficulty d) const {
    return std::max(0, Orvane::OfflineData::GetInt(SCORE_PREFIX + song.GetLeaderboardPath(d), 0));
}

void GameApplication::UpdateLocalScore(const SongData& song, BeatmapDifficulty d, int score) {
    const std::string key = SCORE_PREFIX + song.GetLeaderboardPath(d);
    // A score of 0 against a missing entry stores nothing.
    if (score > Orvane::OfflineData::GetInt(key, 0)) Orvane::OfflineData::SetInt(key, score);
}
