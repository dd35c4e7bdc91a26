#pragma once
// One road piece on the segment track: a run of the level and the piece's index in it,
// standing from its start time for as long as its template lasts; a tap selects it.
#include <cstdint>

#include "editor/compose/ComposeTrackObject.h"

namespace LevelEditor {

class ComposeSegmentTrack;

class ComposeTrackSegment : public ComposeTrackObject {
public:
    void Init(ComposeSegmentTrack* track, int32_t run, int32_t dataIndex, int64_t startTime);
    void UpdateTransform();
    void Select(bool value) { selected = value; }
    bool IsSelected() const { return selected; }
    int32_t GetData() const { return run; }  // the run's place in the level's list
    int32_t GetDataIndex() const { return dataIndex; }
    int64_t GetStartTime() const { return startTime; }
    void OnClick();

private:
    ComposeSegmentTrack* track = nullptr;
    int32_t run = -1;
    int32_t dataIndex = 0;
    int64_t startTime = 0;
    bool selected = false;
};

}  // namespace LevelEditor
