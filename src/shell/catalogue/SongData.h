#pragma once
#include <string>
#include <vector>

#include "shell/catalogue/BeatmapDifficulty.h"
#include "shell/catalogue/DataPath.h"
#include "shell/catalogue/Price.h"

// A song of the catalogue.
//
// versions has one entry per piece of the catalogue's "difficulty" text, unknown and
// repeated pieces included, while difficulties keeps only the valid first mentions; a
// difficulty's chart version is the entry at the difficulty's position in difficulties
// (so with "easy|unknown|hard" and "1|2|3", hard has version 2). Leaderboard keys rely on
// exactly this alignment.
struct SongData {
    int id = 0;
    std::string name;  // the section name
    std::string sceneName;
    std::string songName;
    std::string artistName;
    std::string iconPath;
    DataPath dataPath;
    std::string dataHash;
    Price price;
    Price price2;
    std::vector<BeatmapDifficulty> difficulties;
    std::vector<int> versions;

    // name + "|" + the difficulty's number, + "_v" + its chart version when that is 2 or more.
    std::string GetLeaderboardPath(BeatmapDifficulty d) const;
    // NORMAL when offered, else the first offered; UNKNOWN for a song that offers none.
    BeatmapDifficulty GetDefaultDifficulty() const;
    // d when offered, else the default.
    BeatmapDifficulty GetValidDifficulty(BeatmapDifficulty d) const;
    // Bit n set for each offered difficulty of number n.
    int GetDifficultyMask() const;
    bool HasDifficulty(BeatmapDifficulty d) const;
};
