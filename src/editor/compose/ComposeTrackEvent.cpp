/*
 * Ties an event to its column and takes its rectangle from the track, which also receives the tap.
 */
#include "editor/compose/ComposeTrackEvent.h"

#include "editor/compose/ComposeEventTrack.h"

namespace LevelEditor {

void ComposeTrackEvent::Init(ComposeEventTrack* track_, std::shared_ptr<LevelEditorEventData> event,
                             int32_t laneIndex_, int32_t totalLanes_) {
    track = track_;
    data = std::move(event);
    laneIndex = laneIndex_;
    totalLanes = totalLanes_;
    // Comes last because the layout reads the track, event and lanes stored above; without a track
    // or event the old rectangle stays.
    UpdateTransform();
}

void ComposeTrackEvent::UpdateTransform() {
    if (!track || !data) return;
    engine::Vec2 pos, size_;
    track->GetEventTransform(*data, laneIndex, totalLanes, pos, size_);
    SetTransform(pos, size_);
}

void ComposeTrackEvent::OnClick() {
    if (track) track->SelectEvent(data);
}

}  // namespace LevelEditor
