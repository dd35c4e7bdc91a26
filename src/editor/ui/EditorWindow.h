#pragma once
// The editor's whole interface in one window filling the screen: the tab row with the
// level's path, the panel of the active tab, and the transport at the foot. Each frame it
// runs the editor's frame step, then draws from the records.
#include "editor/ui/ComposePanelView.h"
#include "editor/ui/FilePanelView.h"
#include "editor/ui/SetupPanelView.h"
#include "editor/ui/TrackPanelView.h"

namespace LevelEditor {

class LevelEditor;

class EditorWindow {
public:
    explicit EditorWindow(LevelEditor& levelEditor);
    // One interface frame; call between the interface frame's start and end.
    void Draw();

private:
    void DrawTabs();

    LevelEditor& levelEditor;
    FilePanelView filePanelView;
    SetupPanelView setupPanelView;
    ComposePanelView composePanelView;
    TrackPanelView trackPanelView;
};

}  // namespace LevelEditor
