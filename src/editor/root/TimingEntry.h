#pragma once
// One row of the setup panel's timing list: a timing point's time and tempo, marked while
// it is the selected row. A tap selects it through its panel.
#include <string>

#include "editor/data/LevelEditorBeatData.h"
#include "engine/core/Math.h"

namespace LevelEditor {

class SetupPanel;

class TimingEntry {
public:
    std::string offsetText;
    std::string bpmText;
    engine::Color activeColor{0.26f, 0.59f, 0.98f, 1.0f};
    engine::Color inactiveColor{0.2f, 0.2f, 0.22f, 1.0f};

    void Init(SetupPanel* panel, const LevelEditorBeatData& beatData);
    void Populate(const LevelEditorBeatData& beatData);
    void SetActive(bool value);
    void OnClick();

    bool IsActive() const { return active; }
    const engine::Color& GetBackground() const { return background; }

private:
    SetupPanel* panel = nullptr;
    bool active = false;
    engine::Color background = inactiveColor;
};

}  // namespace LevelEditor
