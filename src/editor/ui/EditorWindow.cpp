/*
 * Runs one interface frame: the editor's own update comes first, then one borderless window is
 * laid out from top to bottom as tab row, active panel and transport. The views are built on the
 * same LevelEditor or on its track objects, so what one handler changes is seen by whatever is
 * drawn after it in that frame.
 */
#include "editor/ui/EditorWindow.h"

#include <imgui.h>

#include <array>

#include "editor/root/LevelEditor.h"

namespace LevelEditor {

EditorWindow::EditorWindow(LevelEditor& levelEditor_)
    : levelEditor(levelEditor_),
      filePanelView(levelEditor_),
      setupPanelView(levelEditor_),
      composePanelView(levelEditor_),
      trackPanelView(levelEditor_.GetTrackPanel(), levelEditor_.GetTrackBar()) {}

void EditorWindow::Draw() {
    levelEditor.Update();
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(viewport->WorkPos);
    ImGui::SetNextWindowSize(viewport->WorkSize);
    constexpr ImGuiWindowFlags FLAGS = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                       ImGuiWindowFlags_NoSavedSettings |
                                       ImGuiWindowFlags_NoBringToFrontOnFocus;
    ImGui::Begin("Level editor", nullptr, FLAGS);
    DrawTabs();
    ImGui::Separator();
    // A negative height leaves that much room below the child, so the transport's space is kept
    // free before it is drawn.
    ImGui::BeginChild("panel", ImVec2(0, -TrackPanelView::Height()), false);
    switch (levelEditor.GetActiveTab()) {
        case LevelEditor::TabIndex::FILE:
            filePanelView.Draw();
            break;
        case LevelEditor::TabIndex::SETUP:
            setupPanelView.Draw();
            break;
        case LevelEditor::TabIndex::COMPOSE:
            composePanelView.Draw();
            break;
    }
    // EndChild is due whatever BeginChild returned, so the result is not looked at.
    ImGui::EndChild();
    ImGui::Separator();
    ImGui::BeginChild("transport", ImVec2(0, 0), false, ImGuiWindowFlags_NoScrollbar);
    trackPanelView.Draw();
    ImGui::EndChild();
    ImGui::End();
}

void EditorWindow::DrawTabs() {
    using Tab = LevelEditor::TabIndex;
    static constexpr std::array<std::pair<Tab, const char*>, 3> TABS{
        {{Tab::FILE, "FILE"}, {Tab::SETUP, "SETUP"}, {Tab::COMPOSE, "COMPOSE"}}};
    for (const auto& [tab, name] : TABS) {
        // Read once before the button: SelectTab may change the active tab, and the style push and
        // pop must still match.
        const bool active = levelEditor.GetActiveTab() == tab;
        ImGui::BeginDisabled(!levelEditor.IsTabEnabled(tab));
        if (active) ImGui::PushStyleColor(ImGuiCol_Button, ImGui::GetStyleColorVec4(ImGuiCol_ButtonActive));
        if (ImGui::Button(name, ImVec2(110, 0))) levelEditor.SelectTab(tab);
        if (active) ImGui::PopStyleColor();
        ImGui::EndDisabled();
        ImGui::SameLine();
    }
    // Widens the gap left by the loop's last SameLine to 30 pixels.
    ImGui::SameLine(0, 30);
    ImGui::TextUnformatted(levelEditor.GetPathText().c_str());
}

}  // namespace LevelEditor
