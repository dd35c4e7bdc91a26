#pragma once
// The segment track: the road as a column of pieces, each as tall as its template lasts
// (the baked table's length, 1000 ms for a name it does not hold); a tap with the TRACK
// tool puts a piece of the default segment before the piece at that time, or at the end
// of an empty road.
//
// The road is kept as one span a run, the pieces of a run being equal: finding a piece by
// time is a search over the runs, and only the pieces in view are made as objects, so a run
// of a hundred thousand pieces costs no more than one of ten.
#include <cstdint>
#include <optional>
#include <vector>

#include "editor/compose/ComposeTrack.h"
#include "editor/compose/ComposeTrackSegment.h"

namespace LevelEditor {

class ComposeSegmentTrack : public ComposeTrack {
public:
    static constexpr size_t MAX_VISIBLE = 5000;

    using ComposeTrack::ComposeTrack;

    void PopulateData() override;
    void OnDivisorChanged() override { PopulateData(); }
    void OnClear() override { SelectSegment(-1, 0); }

    void SelectSegment(int32_t run, int32_t dataIndex);
    void SetActiveSegment(int32_t run, int32_t dataIndex);
    void GetSegmentTransform(int32_t run, int64_t startTime, engine::Vec2& pos, engine::Vec2& size) const;
    std::optional<ComposeTrackSegment> FindComposeTrackSegment(int32_t run, int32_t dataIndex);
    std::optional<ComposeTrackSegment> FindComposeTrackSegmentFromTime(int64_t time);
    // The pieces standing between two times, in road order.
    std::vector<ComposeTrackSegment> GetSegmentsBetween(int64_t fromMs, int64_t toMs);
    // The time the road ends.
    int64_t GetEndTime() const {
        return spans.empty() ? 0 : spans.back().start + spans.back().length * spans.back().count;
    }
    // A tap on the track where no piece is, in track space.
    void OnClick(engine::Vec2 position);

    float widthScale = 0.9f;
    int32_t GetActiveRun() const { return activeSegmentData; }
    int32_t GetActiveIndex() const { return activeSegmentDataIndex; }

private:
    struct Span {
        int32_t run;
        int64_t start, length;
        int32_t count;
    };
    ComposeTrackSegment Piece(const Span& span, int32_t index);

    std::vector<Span> spans;  // runs with pieces, in road order
    int32_t activeSegmentData = -1;
    int32_t activeSegmentDataIndex = 0;
};

}  // namespace LevelEditor
