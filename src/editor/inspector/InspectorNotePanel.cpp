#include "editor/inspector/InspectorNotePanel.h"

#include <cmath>

#include "editor/compose/ComposePanel.h"
#include "editor/data/LevelEditorText.h"
#include "editor/root/LevelEditor.h"
#include "gameplay/music/BeatmapNumber.h"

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
    laneInput.clear();
    LevelEditorText::AppendFloat(laneInput, data->Lane);
    indexInput = std::to_string(data->Index);
    parametersInput = data->Parameters;
}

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

void InspectorNotePanel::Changed() {
    if (LevelEditorData* level = composePanel.GetLevelEditor().GetData()) level->SortNotes();
    composePanel.GetNoteTrack().PopulateData();
    data->MarkChanged();
}

void InspectorNotePanel::OnNameChanged() {
    if (!data) return;
    if (!IsFieldText(nameInput)) {
        nameInput = data->Name;
        return;
    }
    data->Name = nameInput;
    Changed();
}

void InspectorNotePanel::OnParametersChanged() {
    if (!data) return;
    if (!IsFieldText(parametersInput)) {
        parametersInput = data->Parameters;
        return;
    }
    data->Parameters = parametersInput;
    Changed();
}

void InspectorNotePanel::OnTimeChanged() {
    if (!data) return;
    const std::optional<int32_t> time = Music::BeatmapNumber::ParseInt(timeInput);
    if (!time) return;
    data->Time = *time;
    Changed();
}

void InspectorNotePanel::OnIndexChanged() {
    if (!data) return;
    const std::optional<int32_t> index = Music::BeatmapNumber::ParseInt(indexInput);
    if (!index) return;
    data->Index = *index;
    Changed();
}

void InspectorNotePanel::OnLaneChanged() {
    if (!data) return;
    const std::optional<float> lane = Music::BeatmapNumber::ParseFloat(laneInput);
    if (!lane || !std::isfinite(*lane)) return;
    data->Lane = *lane;
    Changed();
}

void InspectorNotePanel::Snap() {
    const LevelEditorData* level = composePanel.GetLevelEditor().GetData();
    if (!data || !level) return;
    data->Time = level->GetRoundedBeatTime(data->Time, composePanel.GetBeatDivisor()).value_or(data->Time);
    timeInput = std::to_string(data->Time);
    Changed();
}

void InspectorNotePanel::Delete() {
    LevelEditorData* level = composePanel.GetLevelEditor().GetData();
    if (!data || !level) return;
    const std::shared_ptr<LevelEditorNoteData> note = data;
    level->DeleteNote(note.get());
    composePanel.GetNoteTrack().SelectNote(nullptr);
    composePanel.GetNoteTrack().PopulateData();
}

void InspectorNotePanel::Close() { composePanel.GetNoteTrack().SelectNote(nullptr); }

}  // namespace LevelEditor
