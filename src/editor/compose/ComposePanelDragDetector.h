#pragma once
// The area of the compose timeline that scrubs the song when dragged: upward moves later.
// Primary button only; a pointer off the area's plane reads as height 0, and one beyond
// its edges still counts (the progress is clamped).
#include <optional>

#include "engine/input/PointerEventData.h"

namespace LevelEditor {

class ComposePanel;

class ComposePanelDragDetector {
public:
    using Button = engine::PointerEventData::InputButton;

    explicit ComposePanelDragDetector(ComposePanel& panel);

    // height: the pointer's height in the area, from its bottom; areaHeight: the area's.
    void OnBeginDrag(Button button, std::optional<float> height);
    void OnDrag(Button button, std::optional<float> height, float areaHeight);
    void OnEndDrag(Button button);
    bool IsDragging() const { return isDragging; }

private:
    ComposePanel& panel;
    bool isDragging = false;
    float startDragY = 0;
};

}  // namespace LevelEditor
