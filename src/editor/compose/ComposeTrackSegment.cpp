/*
 * Stores a piece's run, index and start time, then has the track work out its rectangle from the
 * run and start time. A tap passes run and index back to the track; before Init it does nothing.
 */
#include "editor/compose/ComposeTrackSegment.h"

#include "editor/compose/ComposeSegmentTrack.h"

namespace LevelEditor {

void ComposeTrackSegment::Init(ComposeSegmentTrack* track_, int32_t run_, int32_t dataIndex_,
                               int64_t startTime_) {
    track = track_;
    run = run_;
    dataIndex = dataIndex_;
    startTime = startTime_;
    UpdateTransform();
}

void ComposeTrackSegment::UpdateTransform() {
    if (!track) return;
    engine::Vec2 pos, size_;
    track->GetSegmentTransform(run, startTime, pos, size_);
    SetTransform(pos, size_);
}

void ComposeTrackSegment::OnClick() {
    if (track) track->SelectSegment(run, dataIndex);
}

}  // namespace LevelEditor
