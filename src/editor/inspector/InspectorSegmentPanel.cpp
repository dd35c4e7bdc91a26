/*
 * Edits one road run, held as its index in the level's Tracks plus a piece index, not as a
 * pointer. Init copies the run's name into the field, OnNameChanged writes it back through the
 * level, and Delete and Close let go of the piece by deselecting it on the segment track.
 */
#include "editor/inspector/InspectorSegmentPanel.h"

#include "editor/compose/ComposePanel.h"
#include "editor/root/LevelEditor.h"

namespace LevelEditor {

InspectorSegmentPanel::InspectorSegmentPanel(ComposePanel& composePanel_) : composePanel(composePanel_) {}

void InspectorSegmentPanel::Init(int32_t run, int32_t dataIndex_) {
    const LevelEditorData* level = composePanel.GetLevelEditor().GetData();
    if (!level || run < 0 || static_cast<size_t>(run) >= level->Tracks.size()) return;
    data = run;
    dataIndex = dataIndex_;
    nameInput = level->Tracks[static_cast<size_t>(run)].Name;
}

void InspectorSegmentPanel::Hide() {
    InspectorObjectPanel::Hide();
    ClearData();
    composePanel.GetSegmentTrack().SelectSegment(-1, 0);
}

void InspectorSegmentPanel::ClearData() {
    data = -1;
    dataIndex = 0;
    nameInput.clear();
}

void InspectorSegmentPanel::OnNameChanged() {
    LevelEditorData* level = composePanel.GetLevelEditor().GetData();
    if (!level || data < 0 || static_cast<size_t>(data) >= level->Tracks.size()) return;
    // This refers into the level's own list, so it is read only before SetTrackName, which may
    // reshape that list.
    const std::string& name = level->Tracks[static_cast<size_t>(data)].Name;
    // A comma or a line break in a template name would break the [Tracks] line.
    if (!IsFieldText(nameInput)) {
        nameInput = name;
        return;
    }
    // An unchanged name ends here, so the runs are left alone and the track is not rebuilt.
    if (nameInput == name) return;
    level->SetTrackName(data, dataIndex, nameInput);
    ComposeSegmentTrack& track = composePanel.GetSegmentTrack();
    track.SetActiveSegment(data, dataIndex);
    track.PopulateData();
}

void InspectorSegmentPanel::Delete() {
    LevelEditorData* level = composePanel.GetLevelEditor().GetData();
    if (!level || data < 0) return;
    const int32_t run = data;
    level->RemoveTrack(run);
    ComposeSegmentTrack& track = composePanel.GetSegmentTrack();
    // The run is gone from the level by now; deselecting before the redraw keeps its old index
    // from being drawn as selected.
    track.SelectSegment(-1, 0);
    track.PopulateData();
}

void InspectorSegmentPanel::Close() { composePanel.GetSegmentTrack().SelectSegment(-1, 0); }

}  // namespace LevelEditor
