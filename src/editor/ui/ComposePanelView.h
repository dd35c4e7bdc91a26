#pragma once
// Draws the COMPOSE tab: the tools, the divisor and zoom sliders and the base index, then
// the timeline with time running upward: the beat grid across the tracks, each track in its
// column, and the play line. Dragging the timeline scrubs the song.
#include "editor/ui/InspectorPanelView.h"

namespace LevelEditor {

class LevelEditor;
class ComposeEventTrack;
class ComposeNoteTrack;
class ComposeSegmentTrack;
class ComposeSpectrumTrack;

class ComposePanelView {
public:
    explicit ComposePanelView(LevelEditor& levelEditor);
    void Draw();

private:
    void DrawToolbar();
    void DrawTimeline();
    void HandlePointer(float bottom, float height);
    // Each track in its column; right: the timeline's right edge.
    void DrawTracks(float right, float bottom, float viewHeight);
    void DrawSpectrum(const ComposeSpectrumTrack& track, float left, float bottom, double viewBottom);
    void DrawNotes(const ComposeNoteTrack& track, float centre, float bottom, double viewBottom,
                   float viewHeight);
    void DrawEvents(const ComposeEventTrack& track, float centre, float bottom, float viewHeight);
    void DrawSegments(ComposeSegmentTrack& track, float centre, float bottom, float viewHeight);
    float ScreenY(double y) const { return static_cast<float>(timelineBottom - (y - viewBottom)); }
    // A tap (a press and release without a drag) at a point of the timeline.
    void Tap(float x, float y);

    LevelEditor& levelEditor;
    InspectorPanelView inspectorView;
    float pressX = 0, pressY = 0;
    bool moved = false;
    // The note track's column, and how screen heights map to timeline heights, this frame.
    float noteCentre = 0, eventCentre = 0, segmentCentre = 0, timelineBottom = 0;
    double viewBottom = 0;
};

}  // namespace LevelEditor
