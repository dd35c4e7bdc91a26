/*
 * Holds the state the tracks share, which is zoom, divisor, tool and play position, and pushes
 * changes of it out to them. Slider values go through OnDivisorChanged and OnZoomChanged, which
 * clamp them before anything is rebuilt. PopulateData then refreshes content height, scroll,
 * tracks and grid. While the tab is shown, a listener on the track panel keeps the play line and
 * scrollbar in step with the song's time. The grid depends on the visible range as well, so
 * SetVisibleRange rebuilds it alone.
 */
#include "editor/compose/ComposePanel.h"

#include <algorithm>
#include <cmath>

#include "editor/data/LevelEditorText.h"
#include "editor/root/LevelEditor.h"
#include "gameplay/music/BeatmapNumber.h"

namespace LevelEditor {

ComposePanel::ComposePanel(LevelEditor& levelEditor_, std::unique_ptr<SongAnalyzer> inspectorAnalyzer)
    : levelEditor(levelEditor_),
      noteTrack(*this),
      eventTrack(*this),
      segmentTrack(*this),
      spectrumTrack(*this),
      dragDetector(*this),
      inspectorPanel(*this, std::move(inspectorAnalyzer)) {
    // Button i belongs to the tool of value i, and GetToolButton indexes by that value. NONE is −1
    // and must never be passed to it.
    toolButtons.resize(TOOL_COUNT);
    for (int32_t i = 0; i < TOOL_COUNT; ++i) toolButtons[static_cast<size_t>(i)].Init(this, i);
    // These point at the panel's own members, so the list is valid only for this object at this
    // address.
    tracks = {&noteTrack, &eventTrack, &segmentTrack, &spectrumTrack};
}

// The listener captures this, so it has to be gone before the panel is. The editor's track panel
// must still exist at that point if the panel is following.
ComposePanel::~ComposePanel() { Unfollow(); }

// The flag is set first because PopulateData starts following only when the tab is shown.
void ComposePanel::OnEnable() {
    shown = true;
    PopulateData();
    beatDivisorSlider = static_cast<float>(beatDivisor);
    zoomSlider = zoomValue;
    curScrollBar = scrollbar.value;
}

void ComposePanel::OnDisable() {
    shown = false;
    Unfollow();
    for (ComposeTrack* track : tracks) track->OnClear();
}

void ComposePanel::ClearSelections() {
    for (ComposeTrack* track : tracks) track->OnClear();
}

// Dropping the old listener first means repeated PopulateData calls leave one registered, not a
// growing pile.
void ComposePanel::Follow() {
    Unfollow();
    trackTimeToken =
        levelEditor.GetTrackPanel().OnTrackTimeChanged.Add([this](double t) { OnTrackTimeChanged(t); });
}

void ComposePanel::Unfollow() {
    if (trackTimeToken == 0) return;
    levelEditor.GetTrackPanel().OnTrackTimeChanged.Remove(trackTimeToken);
    trackTimeToken = 0;
}

int32_t ComposePanel::GetBaseIndex() const {
    return Music::BeatmapNumber::ParseInt(baseIndexInput).value_or(0);
}

// Keeps at most one button selected: picking the current tool again returns to NONE, and picking
// another deselects the old one first.
void ComposePanel::ToggleTool(ToolType type) {
    if (type == curTool) {
        if (curTool != ToolType::NONE) GetToolButton(curTool).Deselect();
        curTool = ToolType::NONE;
        return;
    }
    if (curTool != ToolType::NONE) GetToolButton(curTool).Deselect();
    curTool = type;
    if (curTool != ToolType::NONE) GetToolButton(curTool).Select();
}

void ComposePanel::OnDivisorChanged() {
    // Every snap divides a beat by the divisor: at least 1.
    const float value = std::isfinite(beatDivisorSlider) ? std::nearbyint(beatDivisorSlider) : 4.0f;
    // A slider at 6.4 gives 6, one at 100 gives 32, and a value that is not finite gives 4. The
    // member must be set before the grid and tracks are rebuilt, since they read it.
    beatDivisor = static_cast<int32_t>(
        std::clamp(value, static_cast<float>(MIN_DIVISOR), static_cast<float>(MAX_DIVISOR)));
    beatDivisorText = std::to_string(beatDivisor);
    PopulateMarkers();
    for (ComposeTrack* track : tracks) track->OnDivisorChanged();
}

void ComposePanel::OnZoomChanged() {
    // A zoom of 0 would put the whole song at one height and divide every tap by zero.
    if (std::isfinite(zoomSlider)) zoomValue = std::clamp(zoomSlider, MIN_ZOOM, MAX_ZOOM);
    zoomText.clear();
    LevelEditorText::AppendFloat(zoomText, zoomValue);
    PopulateData();
}

// Needed after a change of level, clip or zoom, since heights depend on the scale: 180 seconds at
// 200 units a second make a content height of 36000.
void ComposePanel::PopulateData() {
    TrackPanel& track = levelEditor.GetTrackPanel();
    contentHeight = track.GetClipLength() * GetDistanceScale();
    OnTrackTimeChanged(track.GetTrackTime());
    if (shown) Follow();
    for (ComposeTrack* t : tracks) t->PopulateData();
    PopulateMarkers();
}

// Scrolls so the play line sits mid-view except near the ends. With a handle size of 0.2 and a
// 100-second song, up to 10 s gives 0, 30 s gives (0.3 − 0.1) / 0.8 = 0.25, and past 90 s gives 1.
void ComposePanel::OnTrackTimeChanged(double time) {
    const double length = levelEditor.GetTrackPanel().GetClipLength();
    const double size = scrollbar.size;
    const double p = length > 0 && std::isfinite(time) ? time / length : 0.0;
    const double h = size * 0.5;
    double scroll = 0;
    // A handle the whole track long has nowhere to go (and would divide by zero).
    if (!(size >= 1) && std::isfinite(size)) {
        if (p > 1 - h) {
            scroll = 1;
        } else if (p >= h) {
            scroll = (p - h) / (1 - size);
        }
    }
    curScrollBar = std::clamp(scroll, 0.0, 1.0);
    scrollbar.value = curScrollBar;
    trackMarkerY = GetDistanceScale() * (std::isfinite(time) ? time : 0.0);
}

void ComposePanel::SetVisibleRange(double bottom, double top) {
    // An unchanged range returns at once, so the view can report it repeatedly without remaking
    // the grid.
    if (bottom == visibleBottom && top == visibleTop) return;
    visibleBottom = bottom;
    visibleTop = top;
    PopulateMarkers();
}

// Adds the beat at m and the divisions between it and the beat before. From 500 to 1000 with a
// divisor of 4, that is 1000, then 625, 750 and 875, so markers are not in time order. A previous
// of −1 means no earlier beat, and only the beat line is added.
void ComposePanel::SegmentStep(int32_t m, int32_t previous) {
    markers.push_back({m, true});
    if (previous < 0 || previous >= m) return;
    for (int32_t i = 1; i < beatDivisor; ++i) {
        const float step =
            static_cast<float>(m - previous) * static_cast<float>(i) / static_cast<float>(beatDivisor);
        markers.push_back({previous + static_cast<int32_t>(step), false});
    }
}

void ComposePanel::PopulateMarkers() {
    markers.clear();
    const LevelEditorData* data = levelEditor.GetData();
    const double scale = GetDistanceScale();
    // The initial range has its top below its bottom, so no grid is made until SetVisibleRange is
    // called.
    if (!data || data->MarkerTimes.empty() || data->Beats.empty() || visibleTop < visibleBottom ||
        !(scale > 0))
        return;
    const double fromMs = visibleBottom / scale * 1000.0;
    const double toMs = visibleTop / scale * 1000.0;
    const std::vector<int32_t>& times = data->MarkerTimes;

    // The beats in view, each with the divisions below it.
    auto it =
        std::lower_bound(times.begin(), times.end(), fromMs, [](int32_t t, double ms) { return t < ms; });
    // The beat just below the view is needed for the divisions above it: with beats at 1000 and
    // 1500 and a view from 1200, those between the two still appear.
    int32_t previous = it == times.begin() ? -1 : *std::prev(it);
    for (; it != times.end(); ++it) {
        SegmentStep(*it, previous);
        previous = *it;
        // Tested after adding, because the first beat above the view may have divisions inside it.
        // The cap can thus be passed by one beat's lines.
        if (*it > toMs || markers.size() >= MAX_MARKERS) return;
    }
    // On past the last timing point with its tempo, to the end of the song.
    const float bpm = data->Beats.back().BeatPerMinute;
    if (!LevelEditorData::IsUsableTempo(bpm)) return;
    const double last = times.back();
    const double length = 60000.0 / bpm;
    const auto clipMs =
        static_cast<double>(static_cast<int64_t>(levelEditor.GetTrackPanel().GetClipLength() * 1000.0));
    // Jumps straight to the view instead of stepping there. With the last beat at 10000, a 500 ms
    // beat and a view from 20000, first is 20 and previous becomes 19500. It is at least 1, as the
    // last beat itself belongs to the loop above.
    const double first = std::max(1.0, std::floor((fromMs - last) / length));
    if (first > 1) previous = LevelEditorText::RoundToInt(last + (first - 1) * length);
    // Each time is worked out from the last beat, so rounding to whole milliseconds does not add
    // up along the song.
    for (double k = first; last + k * length < clipMs && markers.size() < MAX_MARKERS; k += 1) {
        const int32_t m = LevelEditorText::RoundToInt(last + k * length);
        SegmentStep(m, previous);
        previous = m;
        if (m > toMs) return;
    }
}

}  // namespace LevelEditor
