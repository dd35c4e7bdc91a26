/*
 * Copies the selected event into text inputs and takes each input back into the shared record when
 * it changes. An accepted edit goes through Changed, which sorts, redraws and then notifies.
 * Closing, hiding and deleting all clear the event track's selection.
 */
#include "editor/inspector/InspectorEventPanel.h"

#include "editor/compose/ComposePanel.h"
#include "editor/root/LevelEditor.h"

namespace LevelEditor {

InspectorEventPanel::InspectorEventPanel(ComposePanel& composePanel_) : composePanel(composePanel_) {}

void InspectorEventPanel::Init(std::shared_ptr<LevelEditorEventData> event) {
    data = std::move(event);
    // A null event leaves the inputs as they were; ClearData is what empties them.
    if (!data) return;
    nameInput = data->Name;
    timeInput = std::to_string(data->Time);
    parametersInput = data->Parameters;
}

void InspectorEventPanel::Hide() {
    InspectorObjectPanel::Hide();
    ClearData();
    composePanel.GetEventTrack().SelectEvent(nullptr);
}

void InspectorEventPanel::ClearData() {
    data.reset();
    nameInput.clear();
    timeInput.clear();
    parametersInput.clear();
}

// Needs a record in data, which each caller checks first. Sorting precedes PopulateData so that
// the track is filled from the ordered list.
void InspectorEventPanel::Changed() {
    if (LevelEditorData* level = composePanel.GetLevelEditor().GetData()) level->SortEvents();
    composePanel.GetEventTrack().PopulateData();
    data->MarkChanged();
}

void InspectorEventPanel::OnNameChanged() {
    if (data && TakeText(nameInput, data->Name)) Changed();
}

void InspectorEventPanel::OnParametersChanged() {
    if (data && TakeText(parametersInput, data->Parameters)) Changed();
}

void InspectorEventPanel::OnTimeChanged() {
    if (data && TakeInt(timeInput, data->Time)) Changed();
}

void InspectorEventPanel::Snap() {
    const LevelEditorData* level = composePanel.GetLevelEditor().GetData();
    if (!data || !level) return;
    // Without a timing point there is no beat to snap to, and the time stays as it is.
    data->Time = level->GetRoundedBeatTime(data->Time, composePanel.GetBeatDivisor()).value_or(data->Time);
    timeInput = std::to_string(data->Time);
    Changed();
}

void InspectorEventPanel::Delete() {
    LevelEditorData* level = composePanel.GetLevelEditor().GetData();
    if (!data || !level) return;
    // This extra owner keeps the record alive through the calls below, even if deselecting resets
    // data.
    const std::shared_ptr<LevelEditorEventData> event = data;
    level->DeleteEvent(event.get());
    composePanel.GetEventTrack().SelectEvent(nullptr);
    composePanel.GetEventTrack().PopulateData();
}

void InspectorEventPanel::Close() { composePanel.GetEventTrack().SelectEvent(nullptr); }

}  // namespace LevelEditor
