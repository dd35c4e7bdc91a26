#pragma once
// One difficulty's tab: its label is the localised difficulty name (following language
// changes) and its background takes the difficulty's own colour while it is selected,
// inactiveColor otherwise; the tab group's shared colours are not used.
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "shell/binding/ContextTextMeshProUGUI.h"
#include "shell/catalogue/BeatmapDifficulty.h"
#include "shell/widgets/TabButton.h"

class DifficultyTabButton : public TabButton {
    DG_COMPONENT("DifficultyTabButton")
public:
    engine::Ref<ContextTextMeshProUGUI> text;
    BeatmapDifficulty difficulty = BeatmapDifficulty::UNKNOWN;
    engine::Color inactiveColor = engine::Color::White();
    // One per difficulty, by its number; a difficulty past the end takes the last.
    std::vector<engine::Color> activeColors;

    template <class V>
    void Fields(V& v) {
        TabButton::Fields(v);
        v("text", text);
        v("difficulty", difficulty);
        v("inactiveColor", inactiveColor);
        v("activeColors", activeColors);
    }

    void SetDifficulty(BeatmapDifficulty d);
    BeatmapDifficulty GetDifficulty() const { return difficulty; }
    // "DIFFICULTY_EASY" ... "DIFFICULTY_EXPERT_PLUS"; empty for any other value.
    static std::string GetTextId(BeatmapDifficulty d);

    void SetVisible(bool value) override;
    void SetBackground(std::shared_ptr<engine::Sprite>) override {}
    void SetBackgroundColor(engine::Color) override {}
};
