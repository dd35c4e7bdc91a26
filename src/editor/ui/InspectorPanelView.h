#pragma once
// Draws the inspector beside the compose timeline: the level-wide note actions, then the
// sub-panel of the selection. A field is written back when its editing ends; a comma or a
// line break cannot be typed into a text field.
namespace LevelEditor {

class LevelEditor;

class InspectorPanelView {
public:
    explicit InspectorPanelView(LevelEditor& levelEditor);
    void Draw();

private:
    void DrawActions();
    void DrawNote();
    void DrawEvent();
    void DrawSegment();

    LevelEditor& levelEditor;
};

}  // namespace LevelEditor
