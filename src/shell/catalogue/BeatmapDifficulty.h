#pragma once
#include <cstdint>

// A song's chart difficulty; its text form names the beatmap inside a song bundle.
enum class BeatmapDifficulty : int32_t {
    UNKNOWN = -1,
    EASY = 0,
    NORMAL = 1,
    HARD = 2,
    INSANE = 3,
    EXPERT = 4,
    EXPERT_PLUS = 5,
    COUNT = 6,
};
