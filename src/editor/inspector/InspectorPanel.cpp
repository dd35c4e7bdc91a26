/*
 * Routes a selection to the sub-panel that edits it and runs the note actions that touch the whole
 * level. The Show calls switch sub-panels before filling the new one, and an empty selection
 * closes only the panel of its own kind. Clear, snap and fill change the level's records first and
 * repopulate the tracks from them afterwards. AnalyzeNotes only starts the work: Update polls for
 * the result and does the fill.
 */
#include "editor/inspector/InspectorPanel.h"

#include "editor/compose/ComposePanel.h"
#include "editor/root/LevelEditor.h"

namespace LevelEditor {

InspectorPanel::InspectorPanel(ComposePanel& composePanel_, std::unique_ptr<SongAnalyzer> analyzer_)
    : composePanel(composePanel_),
      analyzer(std::move(analyzer_)),
      notePanel(composePanel_),
      eventPanel(composePanel_),
      segmentPanel(composePanel_) {}

InspectorObjectPanel* InspectorPanel::Panel(PanelType type) {
    switch (type) {
        case PanelType::POINT:
            return &notePanel;
        case PanelType::EVENT:
            return &eventPanel;
        case PanelType::SEGMENT:
            return &segmentPanel;
        default:
            return nullptr;
    }
}

void InspectorPanel::ShowPanel(PanelType type) {
    // A second object of the same kind stops here, and the caller's Init then refills the panel
    // that is already open.
    if (type == activePanelType) return;
    InspectorObjectPanel* old = Panel(activePanelType);
    activePanelType = type;  // before the hide: the track it clears finds the switch made
    if (old) old->Hide();
    if (InspectorObjectPanel* now = Panel(type)) now->Show();
}

void InspectorPanel::ShowNote(const std::shared_ptr<LevelEditorNoteData>& note) {
    if (note) {
        ShowPanel(PanelType::POINT);
        notePanel.Init(note);
    } else if (activePanelType == PanelType::POINT) {
        // Reached only with the note panel open: dropping a note's selection while an event is
        // shown must not close the event's panel.
        ShowPanel(PanelType::NONE);
    }
}

void InspectorPanel::ShowEvent(const std::shared_ptr<LevelEditorEventData>& event) {
    if (event) {
        ShowPanel(PanelType::EVENT);
        eventPanel.Init(event);
    } else if (activePanelType == PanelType::EVENT) {
        ShowPanel(PanelType::NONE);
    }
}

// Run 0 is a real run, so a negative index stands for no selection where the other two take null.
void InspectorPanel::ShowSegment(int32_t run, int32_t dataIndex) {
    if (run >= 0) {
        ShowPanel(PanelType::SEGMENT);
        segmentPanel.Init(run, dataIndex);
    } else if (activePanelType == PanelType::SEGMENT) {
        ShowPanel(PanelType::NONE);
    }
}

void InspectorPanel::AfterNotesReplaced() {
    composePanel.GetNoteTrack().SelectNote(nullptr);
    composePanel.GetEventTrack().SelectEvent(nullptr);
    composePanel.GetNoteTrack().PopulateData();
    composePanel.GetEventTrack().PopulateData();
}

void InspectorPanel::ClearNotes() {
    LevelEditorData* level = composePanel.GetLevelEditor().GetData();
    if (!level) return;
    level->ClearNotes();
    level->ClearEvents();
    AfterNotesReplaced();
}

// The selection survives a snap, unlike a clear, so a sub-panel that holds a record is filled
// again from that same record.
void InspectorPanel::SnapNotes() {
    LevelEditorData* level = composePanel.GetLevelEditor().GetData();
    if (!level) return;
    level->SnapNotes(composePanel.GetBeatDivisor());
    level->SnapEvents(composePanel.GetBeatDivisor());
    composePanel.GetNoteTrack().PopulateData();
    composePanel.GetEventTrack().PopulateData();
    // The open sub-panel shows the snapped time.
    if (notePanel.GetData()) notePanel.Init(notePanel.GetData());
    if (eventPanel.GetData()) eventPanel.Init(eventPanel.GetData());
}

bool InspectorPanel::AnalyzeNotes() {
    if (isAnalyzing || !analyzer) return false;
    std::shared_ptr<const engine::AudioClip> clip = composePanel.GetLevelEditor().GetTrackPanel().GetClip();
    if (!clip || !analyzer->Start(clip)) return false;
    isAnalyzing = true;
    return true;
}

void InspectorPanel::Update() {
    if (!isAnalyzing) return;
    std::optional<engine::MusicAnalysis::Result> result = analyzer->Poll();
    if (!result) return;
    // Lowered before the level is looked up: with no level the result is dropped, and a new
    // analysis can still be started.
    isAnalyzing = false;
    LevelEditorData* level = composePanel.GetLevelEditor().GetData();
    if (!level) return;
    level->ClearEvents();
    level->FillNotes(result->onsets, composePanel.GetBeatDivisor(), composePanel.GetNoteTrack().numLanes, 0);
    AfterNotesReplaced();
}

}  // namespace LevelEditor
