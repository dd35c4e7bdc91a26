/*
 * Turns the level's events into selectable boxes and places new events on taps. PopulateData
 * throws the boxes away and builds them again from the level data, taking scale and beat divisor
 * from the panel. The selection is held as a pointer to the event data and not to a box, so it
 * outlasts a rebuild and is put back on the new box. OnClick changes the data first and then
 * rebuilds.
 */
#include "editor/compose/ComposeEventTrack.h"

#include <algorithm>

#include "editor/compose/ComposePanel.h"
#include "editor/data/LevelEditorText.h"
#include "editor/root/LevelEditor.h"

namespace LevelEditor {

// A beat lasts 60 / bpm seconds. At 120 bpm, 200 units a second and a divisor of 4, that is 0.5 ×
// 200 / 4 = 25 units. Without a level or a tempo, 120 bpm stands in.
float ComposeEventTrack::DivisionHeight(int32_t time) const {
    const LevelEditorData* data = panel.GetLevelEditor().GetData();
    const float bpm = data ? data->GetBeatPerMinute(time).value_or(120.0f) : 120.0f;
    return 60.0f / bpm * static_cast<float>(panel.GetDistanceScale()) /
           static_cast<float>(panel.GetBeatDivisor());
}

// Positions are box centres measured from the middle of the track. With a width of 100 and two
// lanes, the centres are at −25 and 25, and a widthScale of 0.9 makes each box 45 wide.
void ComposeEventTrack::GetEventTransform(const LevelEditorEventData& event, int32_t laneIndex,
                                          int32_t totalLanes, engine::Vec2& pos, engine::Vec2& size) const {
    const float k = static_cast<float>(std::max(totalLanes, 1));
    pos = {((static_cast<float>(laneIndex) + 0.5f) / k - 0.5f) * width,
           static_cast<float>(event.Time) / 1000.0f * static_cast<float>(panel.GetDistanceScale())};
    size = {width * widthScale / k, DivisionHeight(event.Time)};
}

void ComposeEventTrack::PopulateData() {
    trackEvents.clear();
    const LevelEditorData* data = panel.GetLevelEditor().GetData();
    if (!data) return;
    const auto& events = data->Events;
    const auto scale = static_cast<float>(panel.GetDistanceScale());
    auto heightOf = [&](size_t i) { return static_cast<float>(events[i]->Time) / 1000.0f * scale; };
    for (size_t i = 0; i < events.size();) {
        // A group: every next event closer than the first one's box to the one before it.
        const float h = DivisionHeight(events[i]->Time);
        float c = heightOf(i);
        // Neighbours chain: at box height 25, events at heights 0, 20 and 40 form one group of
        // three lanes, though the first and last do not touch. The half unit of slack keeps boxes
        // exactly 25 apart in separate groups.
        size_t end = i + 1;
        while (end < events.size() && heightOf(end) < c + h - 0.5f) c = heightOf(end++);
        const auto k = static_cast<int32_t>(end - i);
        for (size_t j = i; j < end; ++j) {
            auto box = std::make_unique<ComposeTrackEvent>();
            box->SetPanel(&panel);
            box->Init(this, events[j], static_cast<int32_t>(j - i), k);
            box->Select(events[j] == activeEventData);
            trackEvents.push_back(std::move(box));
        }
        i = end;
    }
}

ComposeTrackEvent* ComposeEventTrack::FindComposeTrackEvent(const LevelEditorEventData* event) {
    if (!event) return nullptr;
    for (auto& box : trackEvents) {
        if (box->GetData().get() == event) return box.get();
    }
    return nullptr;
}

// The old box is looked up through activeEventData, so it must be deselected before that is
// overwritten. The panel hears of a repeated tap on the same event, but not of clearing an already
// empty selection.
void ComposeEventTrack::SelectEvent(const std::shared_ptr<LevelEditorEventData>& event) {
    if (ComposeTrackEvent* old = FindComposeTrackEvent(activeEventData.get())) old->Select(false);
    const bool changed = event != activeEventData;
    activeEventData = event;
    if (changed || event) panel.SelectEvent(event);
    if (ComposeTrackEvent* now = FindComposeTrackEvent(event.get())) now->Select(true);
}

void ComposeEventTrack::OnClick(engine::Vec2 position) {
    // A tap on empty track drops the selection even when the current tool places nothing.
    SelectEvent(nullptr);
    LevelEditorData* data = panel.GetLevelEditor().GetData();
    const double scale = panel.GetDistanceScale();
    if (panel.GetCurrentTool() != ComposePanel::ToolType::EVENT || !data || !(scale > 0)) return;
    // Height back to milliseconds: 300 units at 200 a second is 1500 ms, which is then snapped to
    // a beat division.
    const int32_t time = LevelEditorText::RoundToInt(position.y / scale * 1000.0);
    const std::optional<int32_t> snapped = data->GetRoundedBeatTime(time, panel.GetBeatDivisor());
    if (!snapped) return;
    auto event = std::make_shared<LevelEditorEventData>();
    event->Time = *snapped;
    event->Name = "checkpoint";
    data->AddEvent(event);
    // The new event may join or merge groups, which changes the lanes of its neighbours, so all
    // boxes are rebuilt.
    PopulateData();
}

}  // namespace LevelEditor
