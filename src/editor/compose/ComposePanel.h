#pragma once
// The COMPOSE tab: the song as a vertical timeline (time runs upward) holding the tracks
// side by side under a grid of beat and sub-beat lines, with the tools that place objects,
// the zoom and the beat divisor, and the play line that follows the transport.
//
// A time of t seconds lies at height t × GetDistanceScale() on every track. The grid is
// made only for the part of the timeline in view (SetVisibleRange), so a timing point typed
// far out at a high tempo costs what the screen shows, not millions of lines.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "editor/compose/ComposeEventTrack.h"
#include "editor/compose/ComposeNoteTrack.h"
#include "editor/compose/ComposePanelDragDetector.h"
#include "editor/compose/ComposeSegmentTrack.h"
#include "editor/compose/ComposeSpectrumTrack.h"
#include "editor/compose/ComposeToolButton.h"
#include "editor/compose/ComposeTrack.h"
#include "editor/inspector/InspectorPanel.h"

namespace LevelEditor {

class LevelEditor;

class ComposePanel {
public:
    enum class ToolType : int32_t { NONE = -1, POINT = 0, LINE = 1, OBSTACLE = 2, EVENT = 3, TRACK = 4 };
    static constexpr int32_t TOOL_COUNT = 5;
    static constexpr int32_t MIN_DIVISOR = 1;
    static constexpr int32_t MAX_DIVISOR = 32;
    static constexpr float MIN_ZOOM = 0.05f;
    static constexpr float MAX_ZOOM = 20.0f;
    // Grid lines made for one view at most: enough for any sensible zoom.
    static constexpr size_t MAX_MARKERS = 20000;

    struct Marker {
        int32_t time;  // ms
        bool main;     // a beat, else a division of one
    };
    // The view's vertical scrollbar: the handle's share of the track (0 to 1) and its place.
    struct Scrollbar {
        double size = 0.2;
        double value = 0;
    };

    ComposePanel(LevelEditor& levelEditor, std::unique_ptr<SongAnalyzer> inspectorAnalyzer);
    ~ComposePanel();

    void OnEnable();
    void OnDisable();

    ToolType GetCurrentTool() const { return curTool; }
    double GetDistanceScale() const { return distanceScale * zoomValue; }
    int32_t GetBaseIndex() const;  // 0 when the field is not a whole number
    int32_t GetBeatDivisor() const { return beatDivisor; }
    float GetZoom() const { return zoomValue; }
    void ToggleTool(ToolType type);
    // Take the sliders' values (beatDivisorSlider, zoomSlider).
    void OnDivisorChanged();
    void OnZoomChanged();
    void PopulateData();
    void PopulateMarkers();
    void OnTrackTimeChanged(double time);
    // The timeline heights the view shows; the grid is rebuilt when they change.
    void SetVisibleRange(double bottom, double top);
    // A track's selection changed: the inspector shows it (none closes that kind's panel).
    void SelectNote(const std::shared_ptr<LevelEditorNoteData>& note) { inspectorPanel.ShowNote(note); }
    void SelectEvent(const std::shared_ptr<LevelEditorEventData>& event) { inspectorPanel.ShowEvent(event); }
    void SelectSegment(int32_t run, int32_t dataIndex) { inspectorPanel.ShowSegment(run, dataIndex); }
    // Every track drops its selection (a new level is open).
    void ClearSelections();
    InspectorPanel& GetInspector() { return inspectorPanel; }

    // The sliders and the index field the view edits.
    float beatDivisorSlider = 4;
    float zoomSlider = 1;
    std::string baseIndexInput = "0";
    Scrollbar scrollbar;
    double distanceScale = 200;  // timeline units a second at zoom 1

    const std::vector<ComposeToolButton>& GetToolButtons() const { return toolButtons; }
    ComposeToolButton& GetToolButton(ToolType type) { return toolButtons[static_cast<size_t>(type)]; }
    const std::vector<Marker>& GetMarkers() const { return markers; }
    double GetContentHeight() const { return contentHeight; }
    double GetTrackMarkerY() const { return trackMarkerY; }
    double GetScroll() const { return curScrollBar; }
    const std::string& GetBeatDivisorText() const { return beatDivisorText; }
    const std::string& GetZoomText() const { return zoomText; }
    const std::vector<ComposeTrack*>& GetTracks() const { return tracks; }
    ComposeSpectrumTrack& GetSpectrumTrack() { return spectrumTrack; }
    ComposeNoteTrack& GetNoteTrack() { return noteTrack; }
    ComposeEventTrack& GetEventTrack() { return eventTrack; }
    ComposeSegmentTrack& GetSegmentTrack() { return segmentTrack; }
    ComposePanelDragDetector& GetDragDetector() { return dragDetector; }
    LevelEditor& GetLevelEditor() { return levelEditor; }
    bool IsFollowing() const { return trackTimeToken != 0; }

private:
    void Follow();
    void Unfollow();
    void SegmentStep(int32_t m, int32_t previous);

    ToolType curTool = ToolType::NONE;
    std::vector<ComposeToolButton> toolButtons;
    LevelEditor& levelEditor;
    double contentHeight = 0;
    ComposeNoteTrack noteTrack;
    ComposeEventTrack eventTrack;
    ComposeSegmentTrack segmentTrack;
    ComposeSpectrumTrack spectrumTrack;
    std::vector<ComposeTrack*> tracks;
    double trackMarkerY = 0;
    double curScrollBar = 0;
    std::vector<Marker> markers;
    int32_t beatDivisor = 4;
    std::string beatDivisorText = "4";
    float zoomValue = 1;
    std::string zoomText = "1";
    ComposePanelDragDetector dragDetector;
    InspectorPanel inspectorPanel;
    double visibleBottom = 0, visibleTop = -1;  // nothing in view until the view says
    int trackTimeToken = 0;
    bool shown = false;
};

}  // namespace LevelEditor
