/*
 * Shows the selected note as editable text and writes accepted input straight into the record
 * shared with the level. The input handlers and Snap end in Changed, which restores the note
 * order, refills the track and then raises the note's change event. Without a selected note the
 * handlers do nothing.
 */
#include "editor/inspector/InspectorNotePanel.h"

#include "editor/compose/ComposePanel.h"
#include "editor/data/LevelEditorText.h"
#include "editor/root/LevelEditor.h"

namespace LevelEditor {

InspectorNotePanel::InspectorNotePanel(ComposePanel& composePanel_) : composePanel(composePanel_) {}

void InspectorNotePanel::Init(std::shared_ptr<LevelEditorNoteData> note) {
    data = std::move(note);
    Fill();
}

void InspectorNotePanel::Fill() {
    if (!data) return;
    nameInput = data->Name;
    timeInput = std::to_string(data->Time);
    // AppendFloat adds to what is there, so the previous note's lane has to go first. The lane
    // then appears with the same digits a save writes.
    laneInput.clear();
    LevelEditorText::AppendFloat(laneInput, data->Lane);
    indexInput = std::to_string(data->Index);
    parametersInput = data->Parameters;
}

// The panel drops its own record and inputs first, then has the track clear its selection.
void InspectorNotePanel::Hide() {
    InspectorObjectPanel::Hide();
    ClearData();
    composePanel.GetNoteTrack().SelectNote(nullptr);
}

void InspectorNotePanel::ClearData() {
    data.reset();
    nameInput.clear();
    timeInput.clear();
    laneInput.clear();
    indexInput.clear();
    parametersInput.clear();
}

// Dereferences data, so callers check it beforehand. A changed time, lane or name can move the
// note in the sort order, hence sorting before the track is refilled.
void InspectorNotePanel::Changed() {
    if (LevelEditorData* level = composePanel.GetLevelEditor().GetData()) level->SortNotes();
    composePanel.GetNoteTrack().PopulateData();
    data->MarkChanged();
}

void InspectorNotePanel::OnNameChanged() {
    if (data && TakeText(nameInput, data->Name)) Changed();
}

void InspectorNotePanel::OnParametersChanged() {
    if (data && TakeText(parametersInput, data->Parameters)) Changed();
}

void InspectorNotePanel::OnTimeChanged() {
    if (data && TakeInt(timeInput, data->Time)) Changed();
}

void InspectorNotePanel::OnIndexChanged() {
    if (data && TakeInt(indexInput, data->Index)) Changed();
}

void InspectorNotePanel::OnLaneChanged() {
    if (data && TakeFloat(laneInput, data->Lane)) Changed();
}

void InspectorNotePanel::Snap() {
    const LevelEditorData* level = composePanel.GetLevelEditor().GetData();
    if (!data || !level) return;
    // With no timing point the lookup yields nothing and the note keeps its time.
    data->Time = level->GetRoundedBeatTime(data->Time, composePanel.GetBeatDivisor()).value_or(data->Time);
    timeInput = std::to_string(data->Time);
    Changed();
}

void InspectorNotePanel::Delete() {
    LevelEditorData* level = composePanel.GetLevelEditor().GetData();
    if (!data || !level) return;
    // Holds the note until this method returns, since the level gives up its reference and
    // deselecting may reset data.
    const std::shared_ptr<LevelEditorNoteData> note = data;
    level->DeleteNote(note.get());
    composePanel.GetNoteTrack().SelectNote(nullptr);
    composePanel.GetNoteTrack().PopulateData();
}

void InspectorNotePanel::Close() { composePanel.GetNoteTrack().SelectNote(nullptr); }

}  // namespace LevelEditor
