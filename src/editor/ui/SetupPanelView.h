#pragma once
// Draws the SETUP tab: the beat strip scrolling under a fixed play line, the timing list,
// and the time and tempo fields with their buttons.
namespace LevelEditor {

class LevelEditor;

class SetupPanelView {
public:
    explicit SetupPanelView(LevelEditor& levelEditor);
    void Draw();

private:
    void DrawStrip();
    void DrawList();
    void DrawFields();

    LevelEditor& levelEditor;
};

}  // namespace LevelEditor
