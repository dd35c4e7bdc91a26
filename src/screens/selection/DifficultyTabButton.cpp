/*
 * Gives a tab its label and background from one difficulty. SetDifficulty stores the value and
 * writes the label but does not recolour; SetVisible reads the stored value to pick the colour, so
 * the difficulty has to be set first.
 */
#include "screens/selection/DifficultyTabButton.h"

#include <algorithm>

#include "engine/ui/UIImage.h"
#include "shell/widgets/TabGroup.h"

DG_REGISTER_COMPONENT(DifficultyTabButton)

std::string DifficultyTabButton::GetTextId(BeatmapDifficulty d) {
    switch (d) {
        case BeatmapDifficulty::EASY:
            return "DIFFICULTY_EASY";
        case BeatmapDifficulty::NORMAL:
            return "DIFFICULTY_NORMAL";
        case BeatmapDifficulty::HARD:
            return "DIFFICULTY_HARD";
        case BeatmapDifficulty::INSANE:
            return "DIFFICULTY_INSANE";
        case BeatmapDifficulty::EXPERT:
            return "DIFFICULTY_EXPERT";
        case BeatmapDifficulty::EXPERT_PLUS:
            return "DIFFICULTY_EXPERT_PLUS";
        default:
            return "";
    }
}

void DifficultyTabButton::SetDifficulty(BeatmapDifficulty d) {
    difficulty = d;
    // The label is a tag around the text id, not translated text: EASY gives
    // "[/s.DIFFICULTY_EASY]".
    if (ContextTextMeshProUGUI* t = text.Get()) t->SetText("[/s." + GetTextId(d) + "]");
}

void DifficultyTabButton::SetVisible(bool value) {
    TabButton::SetVisible(value);
    engine::UIImage* b = background.Get();
    if (!b) return;
    if (!value || activeColors.empty()) {
        b->SetColor(inactiveColor);
        return;
    }
    const int last = static_cast<int>(activeColors.size()) - 1;
    // Keeps the index inside the list: with four colours, difficulty 5 takes colour 3 and a
    // negative value takes colour 0.
    const int i = std::clamp(static_cast<int>(difficulty), 0, last);
    b->SetColor(activeColors[static_cast<size_t>(i)]);
}
