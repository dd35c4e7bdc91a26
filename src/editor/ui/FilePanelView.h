#pragma once
// Draws the FILE tab: the level and song buttons, the path field with the listing of its
// folder, the last outcome, and what is open.
namespace LevelEditor {

class LevelEditor;

class FilePanelView {
public:
    explicit FilePanelView(LevelEditor& levelEditor);
    void Draw();

private:
    void DrawButtons();
    void DrawListing();
    void DrawSummary();

    LevelEditor& levelEditor;
    bool listed = false;
};

}  // namespace LevelEditor
