#pragma once
// An event drawn on the event track, in its column of an overlap group; a tap selects it.
#include <memory>

#include "editor/compose/ComposeTrackObject.h"
#include "editor/data/LevelEditorEventData.h"

namespace LevelEditor {

class ComposeEventTrack;

class ComposeTrackEvent : public ComposeTrackObject {
public:
    void Init(ComposeEventTrack* track, std::shared_ptr<LevelEditorEventData> event, int32_t laneIndex,
              int32_t totalLanes);
    void UpdateTransform();
    void Select(bool value) { selected = value; }
    bool IsSelected() const { return selected; }
    const std::shared_ptr<LevelEditorEventData>& GetData() const { return data; }
    int32_t GetLaneIndex() const { return laneIndex; }
    int32_t GetTotalLanes() const { return totalLanes; }
    void OnClick();

private:
    std::shared_ptr<LevelEditorEventData> data;
    ComposeEventTrack* track = nullptr;
    int32_t laneIndex = 0;
    int32_t totalLanes = 1;
    bool selected = false;
};

}  // namespace LevelEditor
