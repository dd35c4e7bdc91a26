#pragma once
// The note track: the level's notes in their lanes, each hold line (the "line" notes of one
// index up to the first marked "end") as a dotted curve through its notes, new notes placed
// where a note tool taps, and the tapped note selected.
//
// Geometry, with W the track's width and n its lanes: a note of lane l at t ms stands at
// x = W((l + 0.5)/n − 0.5), y = t/1000 × scale, one beat division tall. A tap's lane is
// round((x/W + 0.5)(n − 1)): the width is spread over the lane numbers, so the lane a tap
// picks is not always the one drawn under it.
//
// The curve's dots are made once a rebuild and stay no further apart than
// markerSplitDistance; a split distance of 0 or less draws the notes' own dots only, and a
// curve stops at MAX_CURVE_MARKERS dots however long its gaps.
#include <memory>
#include <utility>
#include <vector>

#include "editor/compose/ComposeTrack.h"
#include "editor/compose/ComposeTrackNote.h"
#include "engine/core/Math.h"
#include "gameplay/track/CurveRaceTrack.h"

namespace LevelEditor {

class ComposeNoteTrack : public ComposeTrack {
public:
    // One cubic segment of a hold-line curve; x runs from t[1] to t[2].
    struct CurveData {
        engine::Vec2 a, b, c, d;
        float t[4] = {0, 0, 0, 0};
        engine::Vec2 GetPosition(float x) const { return a * (x * x * x) + b * (x * x) + c * x + d; }
        engine::Vec2 GetVelocity(float x) const { return a * (3 * x * x) + b * (2 * x) + c; }
    };
    static constexpr size_t MAX_CURVE_MARKERS = 200000;

    using ComposeTrack::ComposeTrack;

    void PopulateData() override;
    void OnDivisorChanged() override { PopulateData(); }
    void OnClear() override { SelectNote(nullptr); }

    void SelectNote(const std::shared_ptr<LevelEditorNoteData>& note);
    void GetPointNoteTransform(const LevelEditorNoteData& note, engine::Vec2& pos, engine::Vec2& size) const;
    ComposeTrackNote* FindComposeTrackNote(const LevelEditorNoteData* note);
    // The Catmull-Rom segment from points[index + 1] to points[index + 2].
    static CurveData CreateCurveData(const std::vector<engine::Vec2>& points, size_t index, float knot);
    // A tap on the track where no note is, in track space (x from the centre).
    void OnClick(engine::Vec2 position);
    // The lane a tap at x picks.
    int32_t LaneAt(float x) const;

    int32_t numLanes = 3;
    float noteWidthScale = 0.7f;
    float markerSizeScale = 0.12f;
    float markerSplitDistance = 6.0f;

    const std::vector<std::unique_ptr<ComposeTrackNote>>& GetTrackNotes() const { return trackNotes; }
    const std::vector<ComposeTrackObject>& GetLineMarkers() const { return lineMarkers; }
    const std::vector<float>& GetDividers() const { return dividers; }
    const std::shared_ptr<LevelEditorNoteData>& GetActiveNote() const { return activeNoteData; }

private:
    void DrawChain(const std::vector<const LevelEditorNoteData*>& chain);
    void AddMarker(engine::Vec2 at);
    static CurveData Flat(const ::CurveRaceTrack::CurveData& curve);

    std::vector<float> dividers;
    std::vector<std::unique_ptr<ComposeTrackNote>> trackNotes;
    std::vector<ComposeTrackObject> lineMarkers;  // sorted by height after each rebuild
    std::shared_ptr<LevelEditorNoteData> activeNoteData;
    std::vector<std::pair<float, float>> queue;  // parameter intervals still to split
};

}  // namespace LevelEditor
