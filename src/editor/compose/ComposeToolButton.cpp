/*
 * Keeps the tint in step with the active flag. A tap leaves both alone and hands the tool to the
 * panel, so it does nothing before Init.
 */
#include "editor/compose/ComposeToolButton.h"

#include "editor/compose/ComposePanel.h"

namespace LevelEditor {

void ComposeToolButton::Init(ComposePanel* panel_, int toolType_) {
    panel = panel_;
    toolType = toolType_;
}

void ComposeToolButton::Select() {
    if (isActive) return;
    isActive = true;
    image = activeColor;
}

void ComposeToolButton::Deselect() {
    if (!isActive) return;
    isActive = false;
    image = inactiveColor;
}

void ComposeToolButton::OnClick() {
    if (panel) panel->ToggleTool(static_cast<ComposePanel::ToolType>(toolType));
}

}  // namespace LevelEditor
