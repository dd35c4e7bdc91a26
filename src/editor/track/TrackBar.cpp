/*
 * Maps a drag to a seek measured from where the drag began, so rounding does not build up from
 * move to move.
 */
#include "editor/track/TrackBar.h"

#include <algorithm>

#include "editor/root/LevelEditor.h"

namespace LevelEditor {

TrackBar::TrackBar(LevelEditor& levelEditor_) : levelEditor(levelEditor_) {}

void TrackBar::OnBeginDrag(Button button, std::optional<float> distance) {
    if (button != Button::Left) return;
    isDragging = true;
    startDragX = distance.value_or(0.0f);
    startMusicProgress = levelEditor.GetMusicProgress();
}

void TrackBar::OnDrag(Button button, std::optional<float> distance, float width) {
    if (button != Button::Left || !isDragging || !(width > 0)) return;
    // A move to the right lowers progress: from 0.5, 100 over a width of 400 seeks to 0.5 - 0.25 =
    // 0.25.
    const double moved = (static_cast<double>(distance.value_or(0.0f)) - startDragX) / width;
    levelEditor.SeekMusic(std::clamp(startMusicProgress - moved, 0.0, 1.0));
}

void TrackBar::OnEndDrag(Button button) {
    if (button != Button::Left) return;
    isDragging = false;
}

}  // namespace LevelEditor
