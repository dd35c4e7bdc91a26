#pragma once
// Beside the compose timeline: edits the one object selected on a track (a note, an event
// or a road piece) in its own sub-panel, one shown at a time, and offers the level-wide note
// actions: clear, snap, and fill from an onset analysis of the song with an analyser of its
// own. After a clear or a fill nothing stale stays selected and every track is redrawn.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "editor/inspector/InspectorEventPanel.h"
#include "editor/inspector/InspectorNotePanel.h"
#include "editor/inspector/InspectorSegmentPanel.h"
#include "editor/root/SongAnalyzer.h"

namespace LevelEditor {

class ComposePanel;

class InspectorPanel {
public:
    enum class PanelType : int32_t { NONE = -1, POINT = 0, EVENT = 1, SEGMENT = 2, NUM = 3 };

    InspectorPanel(ComposePanel& composePanel, std::unique_ptr<SongAnalyzer> analyzer);

    void ShowNote(const std::shared_ptr<LevelEditorNoteData>& note);
    void ShowEvent(const std::shared_ptr<LevelEditorEventData>& event);
    void ShowSegment(int32_t run, int32_t dataIndex);
    void ShowPanel(PanelType type);
    void Clear() { ShowPanel(PanelType::NONE); }
    PanelType GetPanelType() const { return activePanelType; }

    void ClearNotes();
    void SnapNotes();
    // Starts an onset analysis of the open song; the frame step fills the notes when done.
    // False with no song or while one runs.
    bool AnalyzeNotes();
    bool IsAnalyzing() const { return isAnalyzing; }
    // Once a frame.
    void Update();

    InspectorNotePanel& GetNotePanel() { return notePanel; }
    InspectorEventPanel& GetEventPanel() { return eventPanel; }
    InspectorSegmentPanel& GetSegmentPanel() { return segmentPanel; }

private:
    InspectorObjectPanel* Panel(PanelType type);
    // The notes and events went: their selections and tracks follow.
    void AfterNotesReplaced();

    ComposePanel& composePanel;
    std::unique_ptr<SongAnalyzer> analyzer;
    InspectorNotePanel notePanel;
    InspectorEventPanel eventPanel;
    InspectorSegmentPanel segmentPanel;
    PanelType activePanelType = PanelType::NONE;
    bool isAnalyzing = false;
};

}  // namespace LevelEditor
