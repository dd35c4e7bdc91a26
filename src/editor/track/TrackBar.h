#pragma once
// A strip that scrubs the song as a tape is pulled: dragging to the right moves earlier.
// Primary button only; a pointer off the strip's plane reads as distance 0.
#include <optional>

#include "engine/input/PointerEventData.h"

namespace LevelEditor {

class LevelEditor;

class TrackBar {
public:
    using Button = engine::PointerEventData::InputButton;

    explicit TrackBar(LevelEditor& levelEditor);

    // distance: from the strip's left edge; width: the strip's.
    void OnBeginDrag(Button button, std::optional<float> distance);
    void OnDrag(Button button, std::optional<float> distance, float width);
    void OnEndDrag(Button button);
    bool IsDragging() const { return isDragging; }

private:
    LevelEditor& levelEditor;
    bool isDragging = false;
    float startDragX = 0;
    double startMusicProgress = 0;
};

}  // namespace LevelEditor
