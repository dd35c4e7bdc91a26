/*
 * Converts difficulties from and to text by exact matching with no shared state; the two
 * directions are not inverses, since EXPERT_PLUS is read from "expert+" but written as
 * "expert_plus", which Lookup turns into UNKNOWN.
 */
#include "shell/catalogue/BeatmapDifficultyText.h"

BeatmapDifficulty BeatmapDifficultyText::Lookup(std::string_view text) {
    if (text == "easy") return BeatmapDifficulty::EASY;
    if (text == "normal") return BeatmapDifficulty::NORMAL;
    if (text == "hard") return BeatmapDifficulty::HARD;
    if (text == "insane") return BeatmapDifficulty::INSANE;
    if (text == "expert") return BeatmapDifficulty::EXPERT;
    if (text == "expert+") return BeatmapDifficulty::EXPERT_PLUS;
    return BeatmapDifficulty::UNKNOWN;
}

std::string BeatmapDifficultyText::BundleName(BeatmapDifficulty d) {
    switch (d) {
        case BeatmapDifficulty::EASY:
            return "easy";
        case BeatmapDifficulty::NORMAL:
            return "normal";
        case BeatmapDifficulty::HARD:
            return "hard";
        case BeatmapDifficulty::INSANE:
            return "insane";
        case BeatmapDifficulty::EXPERT:
            return "expert";
        case BeatmapDifficulty::EXPERT_PLUS:
            return "expert_plus";
        // A number cast from outside the enum also lands here, as does an enumerator added without
        // its own case.
        default:
            return "";
    }
}
