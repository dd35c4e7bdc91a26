#pragma once
// The event track: each event a box one beat division tall, events that would overlap laid
// side by side, a "checkpoint" made where the EVENT tool taps, the tapped event selected.
#include <memory>
#include <vector>

#include "editor/compose/ComposeTrack.h"
#include "editor/compose/ComposeTrackEvent.h"

namespace LevelEditor {

class ComposeEventTrack : public ComposeTrack {
public:
    using ComposeTrack::ComposeTrack;

    void PopulateData() override;
    void OnDivisorChanged() override { PopulateData(); }
    void OnClear() override { SelectEvent(nullptr); }

    void SelectEvent(const std::shared_ptr<LevelEditorEventData>& event);
    void GetEventTransform(const LevelEditorEventData& event, int32_t laneIndex, int32_t totalLanes,
                           engine::Vec2& pos, engine::Vec2& size) const;
    ComposeTrackEvent* FindComposeTrackEvent(const LevelEditorEventData* event);
    // A tap on the track where no box is, in track space.
    void OnClick(engine::Vec2 position);

    float widthScale = 0.9f;
    const std::vector<std::unique_ptr<ComposeTrackEvent>>& GetTrackEvents() const { return trackEvents; }
    const std::shared_ptr<LevelEditorEventData>& GetActiveEvent() const { return activeEventData; }

private:
    float DivisionHeight(int32_t time) const;

    std::vector<std::unique_ptr<ComposeTrackEvent>> trackEvents;
    std::shared_ptr<LevelEditorEventData> activeEventData;
};

}  // namespace LevelEditor
