#pragma once
// One tool of the compose panel: tinted while it is the chosen tool; a tap toggles it.
#include "engine/core/Math.h"

namespace LevelEditor {

class ComposePanel;

class ComposeToolButton {
public:
    engine::Color activeColor{0.26f, 0.59f, 0.98f, 1.0f};
    engine::Color inactiveColor{0.2f, 0.25f, 0.32f, 1.0f};

    void Init(ComposePanel* panel, int toolType);
    // Act only on a change of state.
    void Select();
    void Deselect();
    bool IsACtive() const { return isActive; }
    void OnClick();
    const engine::Color& GetImageColor() const { return image; }
    int GetToolType() const { return toolType; }

private:
    int toolType = -1;
    ComposePanel* panel = nullptr;
    bool isActive = false;
    engine::Color image = inactiveColor;
};

}  // namespace LevelEditor
