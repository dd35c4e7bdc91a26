#pragma once
// The base of everything drawn on a compose track: a rectangle in the track's space
// (x from the track's centre, y the height on the timeline), laid out by its track and
// drawn by the view.
#include "engine/core/Math.h"

namespace LevelEditor {

class ComposePanel;

class ComposeTrackObject {
public:
    virtual ~ComposeTrackObject() = default;
    void SetTransform(engine::Vec2 pos, engine::Vec2 size_) {
        position = pos;
        size = size_;
    }
    void SetPanel(ComposePanel* panel_) { panel = panel_; }
    engine::Vec2 GetPosition() const { return position; }
    engine::Vec2 GetSize() const { return size; }

protected:
    ComposePanel* panel = nullptr;
    engine::Vec2 position;  // the centre
    engine::Vec2 size;
};

}  // namespace LevelEditor
