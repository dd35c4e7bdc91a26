/*
 * Lays out the file tab from top to bottom and passes clicks to the FilePanel record, which does
 * the work and holds the path text, listing and status. The view itself remembers only whether the
 * folder has been listed yet. Everything is read afresh each frame, so a handler's result shows
 * without any notification.
 */
#include "editor/ui/FilePanelView.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <string>

#include "editor/root/LevelEditor.h"

namespace LevelEditor {

FilePanelView::FilePanelView(LevelEditor& levelEditor_) : levelEditor(levelEditor_) {}

void FilePanelView::Draw() {
    FilePanel& panel = levelEditor.GetFilePanel();
    // The folder is read on the first draw and not on every frame; later refreshes come from edits
    // of the path or from the panel's own handlers.
    if (!listed) {
        panel.RefreshListing();
        listed = true;
    }
    DrawButtons();
    ImGui::SetNextItemWidth(-60);
    // InputText returns true on each frame the text changes, so the listing follows the typing.
    if (ImGui::InputText("##path", &panel.pathField)) panel.RefreshListing();
    ImGui::SameLine();
    if (ImGui::Button("Up", ImVec2(-1, 0))) panel.OnUpClick();
    if (!panel.GetStatus().empty()) {
        const ImColor colour = panel.LastFailed() ? ImColor(255, 115, 100) : ImColor(140, 230, 140);
        // Passed through "%s" so that a percent sign in the status is not taken as a format.
        ImGui::TextColored(colour, "%s", panel.GetStatus().c_str());
    }
    DrawListing();
    DrawSummary();
}

void FilePanelView::DrawButtons() {
    FilePanel& panel = levelEditor.GetFilePanel();
    if (ImGui::Button("New")) panel.OnNewClick();
    ImGui::SameLine();
    if (ImGui::Button("Load")) panel.OnLoadClick();
    ImGui::SameLine();
    // Save needs a level and a known path to write to; Save as needs only the level.
    ImGui::BeginDisabled(!levelEditor.GetData() || levelEditor.GetFilePath().empty());
    if (ImGui::Button("Save")) panel.OnSaveClick();
    ImGui::EndDisabled();
    ImGui::SameLine();
    ImGui::BeginDisabled(!levelEditor.GetData());
    if (ImGui::Button("Save as")) panel.OnSaveAsClick();
    ImGui::EndDisabled();
    ImGui::SameLine(0, 24);
    if (ImGui::Button("Open song")) panel.OnOpenMusicClick();
}

void FilePanelView::DrawListing() {
    FilePanel& panel = levelEditor.GetFilePanel();
    // Three text lines are kept free below the list for the summary.
    const float summaryHeight = 3 * ImGui::GetTextLineHeightWithSpacing();
    ImGui::BeginChild("listing", ImVec2(0, -summaryHeight), true);
    ImGui::TextDisabled("%s", panel.GetListedFolder().c_str());
    const auto& listing = panel.GetListing();
    // Only the rows in view are laid out: a folder may hold thousands of files.
    ImGuiListClipper clipper;
    clipper.Begin(static_cast<int>(listing.size()));
    // The list's size stands for "nothing clicked", as no row has that index.
    size_t clicked = listing.size();
    while (clipper.Step()) {
        for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
            const FilePanel::Entry& e = listing[static_cast<size_t>(i)];
            // ImGui hides what follows "##" but uses it in the id, so each row's id is distinct:
            // folder "songs" in row 4 becomes "songs/##4" and shows as "songs/".
            const std::string label = (e.isDirectory ? e.name + "/" : e.name) + "##" + std::to_string(i);
            if (ImGui::Selectable(label.c_str(), false)) clicked = static_cast<size_t>(i);
        }
    }
    ImGui::EndChild();
    if (clicked < listing.size()) panel.OnEntryClick(clicked);  // after the walk: it changes the list
}

void FilePanelView::DrawSummary() {
    const LevelEditorData* data = levelEditor.GetData();
    ImGui::Text("Level: %s", levelEditor.GetPathText().c_str());
    if (data) {
        ImGui::SameLine(0, 24);
        ImGui::TextDisabled("%zu timing points, %zu notes, %zu events, %zu road runs", data->Beats.size(),
                            data->Notes.size(), data->Events.size(), data->Tracks.size());
    }
    // The order of the tests sets the priority: a running analysis is reported before any result
    // that is present.
    const TrackPanel& track = levelEditor.GetTrackPanel();
    if (!track.HasClip()) {
        ImGui::TextDisabled("No song open");
    } else if (levelEditor.IsAnalyzing()) {
        ImGui::Text("Song: %s (analysing...)", track.GetSongPath().c_str());
    } else if (const auto* analysis = levelEditor.GetAnalyzeData()) {
        ImGui::Text("Song: %s (%zu beats, %zu onsets found)", track.GetSongPath().c_str(),
                    analysis->beats.size(), analysis->onsets.size());
    } else {
        ImGui::Text("Song: %s", track.GetSongPath().c_str());
    }
}

}  // namespace LevelEditor
