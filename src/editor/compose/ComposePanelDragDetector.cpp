/*
 * Turns a primary-button drag into seeking: each move shifts the song's progress by the height
 * travelled, as a share of the area's height.
 */
#include "editor/compose/ComposePanelDragDetector.h"

#include <algorithm>

#include "editor/compose/ComposePanel.h"
#include "editor/root/LevelEditor.h"

namespace LevelEditor {

ComposePanelDragDetector::ComposePanelDragDetector(ComposePanel& panel_) : panel(panel_) {}

void ComposePanelDragDetector::OnBeginDrag(Button button, std::optional<float> height) {
    if (button != Button::Left) return;
    isDragging = true;
    startDragY = height.value_or(0.0f);
}

void ComposePanelDragDetector::OnDrag(Button button, std::optional<float> height, float areaHeight) {
    // The negated comparison also turns away a NaN height, which would spoil the progress.
    if (button != Button::Left || !isDragging || !(areaHeight > 0)) return;
    const float y = height.value_or(0.0f);
    LevelEditor& editor = panel.GetLevelEditor();
    editor.SeekMusic(std::clamp(editor.GetMusicProgress() + (y - startDragY) / areaHeight, 0.0, 1.0));
    // The anchor follows the pointer, so 50 up in an area of 200 adds 0.25 once.
    startDragY = y;
}

void ComposePanelDragDetector::OnEndDrag(Button button) {
    if (button == Button::Left) isDragging = false;
}

}  // namespace LevelEditor
