/*
 * Edits the level's timing points and ticks a metronome on its markers while the song plays. The
 * level's Beats are the record; timingEntries mirrors them row for row, and timingEntryIndex names
 * the selected row in both, or is -1. The button handlers read the text fields, change both lists
 * together, then recompute the marker times before placing markers from them. Beats stay strictly
 * ascending in time, so an add or save that would break the order is ignored.
 */
#include "editor/root/SetupPanel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "editor/data/LevelEditorText.h"
#include "editor/root/Constants.h"
#include "editor/root/LevelEditor.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "gameplay/music/BeatmapNumber.h"

namespace LevelEditor {

SetupPanel::SetupPanel(LevelEditor& levelEditor_) : levelEditor(levelEditor_), tickClip(MakeTickClip()) {
    // Update stops a voice before scheduling on it, so taking several in turn lets one tick ring
    // out while the next is already waiting.
    for (int i = 0; i < TICK_SOURCES; ++i) {
        engine::AudioVoice voice = levelEditor.GetAudio().CreateVoice();
        voice.SetClip(tickClip);
        voice.SetOutputGroup("SFX");
        tickSounds.push_back(std::move(voice));
    }
}

// The subscription captures this, so it must end with the panel. The root declares trackPanel
// before setupPanel and therefore destroys it later, which keeps it alive for this call.
SetupPanel::~SetupPanel() { OnDisable(); }

std::shared_ptr<engine::AudioClip> SetupPanel::MakeTickClip() {
    // A short bright click that fades at once, clear over any song.
    constexpr int RATE = 48000;
    // 48000 * 30 / 1000 = 1440 frames, or 30 ms. By then the fade has reached exp(-4.5), about 1%
    // of the start, so the cut at the end is hardly heard.
    constexpr int FRAMES = RATE * 30 / 1000;
    std::vector<float> samples(FRAMES);
    for (int i = 0; i < FRAMES; ++i) {
        const double t = static_cast<double>(i) / RATE;
        samples[static_cast<size_t>(i)] =
            static_cast<float>(0.6 * std::sin(2.0 * std::numbers::pi * 1760.0 * t) * std::exp(-t * 150.0));
    }
    return engine::AudioClip::FromSamples("metronome tick", std::move(samples), 1, RATE);
}

void SetupPanel::OnEnable() {
    OnDisable();  // shown again: one subscription only
    PopulateData();
    TrackPanel& track = levelEditor.GetTrackPanel();
    ScrollTo(track.GetTrackTime());
    trackTimeToken = track.OnTrackTimeChanged.Add([this](double t) { ScrollTo(t); });
    // Stands for no tick yet, so the spacing test in Update does not hold back the first one.
    lastTickDspTime = -1.0;
    tickSoundIndex = 0;
}

void SetupPanel::OnDisable() {
    // Token 0 means not subscribed, which lets OnEnable and the destructor call this at any time.
    if (trackTimeToken == 0) return;
    levelEditor.GetTrackPanel().OnTrackTimeChanged.Remove(trackTimeToken);
    trackTimeToken = 0;
}

void SetupPanel::ScrollTo(double trackTime) {
    // At 2.5 s this is -250, and a marker at 2500 ms lies at +250, so the marker for the current
    // time comes out at zero.
    displayPosition = -trackTime * Constants::TRACK_DISTANCE_SCALE;
}

void SetupPanel::PopulateData() {
    PopulateMarker();
    PopulateTiming();
    // The rows are new objects, so the old index must go first: were it still 0, selecting the
    // front row would count as no change and leave the fields with the old values.
    timingEntryIndex = -1;
    if (!timingEntries.empty()) OnTimingEntrySelected(timingEntries.front().get());
}

void SetupPanel::PopulateMarker() {
    markerPositions.clear();
    const LevelEditorData* data = levelEditor.GetData();
    if (!data) return;
    auto place = [&](double ms) { markerPositions.push_back(ms / 1000.0 * Constants::TRACK_DISTANCE_SCALE); };
    for (int32_t t : data->MarkerTimes) place(t);
    if (data->MarkerTimes.empty() || data->Beats.empty()) return;
    const float bpm = data->Beats.back().BeatPerMinute;
    if (!LevelEditorData::IsUsableTempo(bpm)) return;
    // On past the last timing point with its tempo, up to the end of the song.
    const double last = data->MarkerTimes.back();
    const double length = 60000.0 / bpm;
    const auto clipMs = static_cast<int64_t>(levelEditor.GetTrackPanel().GetClipLength() * 1000.0);
    // At 120 bpm a beat is 500 ms: with the last marker at 10000 and a song of 11200 ms, this adds
    // 10500 and 11000 and stops before 11500. Each time is worked out from k, not from the rounded
    // one before it, so rounding errors do not add up.
    for (int64_t k = 1; last + static_cast<double>(k) * length < static_cast<double>(clipMs) &&
                        markerPositions.size() < LevelEditorData::MAX_MARKERS;
         ++k) {
        place(LevelEditorText::RoundToInt(last + static_cast<double>(k) * length));
    }
}

void SetupPanel::PopulateTiming() {
    timingEntries.clear();
    const LevelEditorData* data = levelEditor.GetData();
    if (!data) return;
    for (const LevelEditorBeatData& beat : data->Beats) {
        auto entry = std::make_unique<TimingEntry>();
        entry->Init(this, beat);
        timingEntries.push_back(std::move(entry));
    }
}

void SetupPanel::OnTimingEntrySelected(TimingEntry* entry) {
    auto it = std::find_if(timingEntries.begin(), timingEntries.end(),
                           [entry](const auto& e) { return e.get() == entry; });
    const int32_t index = it == timingEntries.end() ? -1 : static_cast<int32_t>(it - timingEntries.begin());
    // Clicking the selected row again keeps whatever is being typed in the fields.
    if (index == timingEntryIndex) return;
    Select(index);
}

// An index of -1 only removes the mark and leaves the typed texts alone. For a real index both
// lists must already hold the row, as the mark is set in one and the texts are read from the
// other.
void SetupPanel::Select(int32_t index) {
    if (timingEntryIndex >= 0 && static_cast<size_t>(timingEntryIndex) < timingEntries.size())
        timingEntries[static_cast<size_t>(timingEntryIndex)]->SetActive(false);
    timingEntryIndex = index;
    const LevelEditorData* data = levelEditor.GetData();
    if (index < 0 || !data || static_cast<size_t>(index) >= data->Beats.size()) return;
    timingEntries[static_cast<size_t>(index)]->SetActive(true);
    const LevelEditorBeatData& beat = data->Beats[static_cast<size_t>(index)];
    offsetText = std::to_string(beat.Time);
    bpmText.clear();
    LevelEditorText::AppendFloat(bpmText, beat.BeatPerMinute);
}

bool SetupPanel::ReadFields(int32_t& time, float& bpm) const {
    const std::optional<int32_t> t = Music::BeatmapNumber::ParseInt(offsetText);
    const std::optional<float> b = Music::BeatmapNumber::ParseFloat(bpmText);
    // A tempo of zero or below has no beat length; a huge one would step forever.
    if (!t || !b || !LevelEditorData::IsUsableTempo(*b)) return false;
    // Written only once both texts have been read and accepted, so a refusal leaves the caller's
    // values alone.
    time = *t;
    bpm = *b;
    return true;
}

// Callers make sure that there is a level and that time fits strictly between its neighbours at
// position.
void SetupPanel::AddTimingEntry(size_t position, int32_t time, float bpm) {
    LevelEditorData* data = levelEditor.GetData();
    // Deselected before the insert, while the index still names the marked row; afterwards that
    // row may have moved up by one.
    Select(-1);
    data->Beats.insert(data->Beats.begin() + static_cast<std::ptrdiff_t>(position),
                       LevelEditorBeatData{time, bpm});
    auto entry = std::make_unique<TimingEntry>();
    entry->Init(this, data->Beats[position]);
    timingEntries.insert(timingEntries.begin() + static_cast<std::ptrdiff_t>(position), std::move(entry));
    Select(static_cast<int32_t>(position));
    data->UpdateMarkerTimes();
    PopulateMarker();
}

// With a row selected, the new point goes right before it: for points at 0, 4000 and 8000 with
// 8000 selected, 6000 goes in, while 4000 and 8000 are refused. With no row selected it may only
// follow the last point.
void SetupPanel::OnAddClick() {
    LevelEditorData* data = levelEditor.GetData();
    int32_t time = 0;
    float bpm = 0;
    if (!data || !ReadFields(time, bpm)) return;
    if (timingEntryIndex < 0) {
        if (data->Beats.empty() || time > data->Beats.back().Time)
            AddTimingEntry(data->Beats.size(), time, bpm);
        return;
    }
    const auto p = static_cast<size_t>(timingEntryIndex);
    if (time >= data->Beats[p].Time) return;
    if (p > 0 && time <= data->Beats[p - 1].Time) return;
    AddTimingEntry(p, time, bpm);
}

void SetupPanel::OnAddLastClick() {
    LevelEditorData* data = levelEditor.GetData();
    int32_t time = 0;
    float bpm = 0;
    if (!data || !ReadFields(time, bpm)) return;
    if (!data->Beats.empty() && time <= data->Beats.back().Time) return;
    AddTimingEntry(data->Beats.size(), time, bpm);
}

void SetupPanel::OnSaveClick() {
    LevelEditorData* data = levelEditor.GetData();
    int32_t time = 0;
    float bpm = 0;
    if (!data || timingEntryIndex < 0 || !ReadFields(time, bpm)) return;
    const auto p = static_cast<size_t>(timingEntryIndex);
    // The edited point must stay strictly between its neighbours: the middle one of 0, 4000 and
    // 8000 may take 1 to 7999. Its place in the list then never changes, and the selection holds.
    if (p > 0 && time <= data->Beats[p - 1].Time) return;
    if (p + 1 < data->Beats.size() && time >= data->Beats[p + 1].Time) return;
    data->Beats[p] = LevelEditorBeatData{time, bpm};
    timingEntries[p]->Populate(data->Beats[p]);
    data->UpdateMarkerTimes();
    PopulateMarker();
}

void SetupPanel::OnDeleteClick() {
    LevelEditorData* data = levelEditor.GetData();
    if (!data || timingEntryIndex < 0) return;
    const auto p = static_cast<size_t>(timingEntryIndex);
    data->Beats.erase(data->Beats.begin() + static_cast<std::ptrdiff_t>(p));
    timingEntries.erase(timingEntries.begin() + static_cast<std::ptrdiff_t>(p));
    // Cleared so that Select does not unmark whichever row has moved into slot p.
    timingEntryIndex = -1;
    // The row that followed takes over the selection, or the new last one: deleting index 2 of
    // three rows gives min(2, 1) = 1.
    if (!timingEntries.empty()) Select(static_cast<int32_t>(std::min(p, timingEntries.size() - 1)));
    data->UpdateMarkerTimes();
    PopulateMarker();
}

void SetupPanel::OnAnalyzeClick() {
    const engine::MusicAnalysis::Result* analysis = levelEditor.GetAnalyzeData();
    LevelEditorData* data = levelEditor.GetData();
    if (!analysis || !data) return;
    data->Beats.clear();
    for (const engine::MusicAnalysis::Beat& beat : analysis->beats) {
        const double ms = std::trunc(beat.time * 1000.0);
        // The list must stay strictly ascending with usable tempos: two beats inside one
        // millisecond, or a tempo the analysis could not settle, give no timing point.
        if (!(ms >= 0 && ms <= INT32_MAX) || !LevelEditorData::IsUsableTempo(beat.bpm)) continue;
        const auto time = static_cast<int32_t>(ms);
        if (!data->Beats.empty() && time <= data->Beats.back().Time) continue;
        data->Beats.push_back(LevelEditorBeatData{time, beat.bpm});
    }
    data->UpdateMarkerTimes();
    // The whole list was replaced, so the rows and the selection are rebuilt along with the
    // markers.
    PopulateData();
}

void SetupPanel::Update() {
    TrackPanel& track = levelEditor.GetTrackPanel();
    if (!track.IsPlaying()) {
        // Forgets the last tick, so that playing again from an earlier point is not held back by
        // it.
        lastTickDspTime = -1.0;
        return;
    }
    const LevelEditorData* data = levelEditor.GetData();
    if (!data) return;
    const std::optional<int32_t> beat =
        data->FindMarkerTime(LevelEditorText::RoundToInt(track.GetTrackTime() * 1000.0));
    if (!beat || *beat < 0 || *beat / 1000.0 >= track.GetClipLength()) return;
    const double at = track.GetDSPTime(*beat / 1000.0);
    // The first test drops a beat that is past or too close to schedule. The second drops one
    // already scheduled, since the same marker can be found on many frames in a row; the lead also
    // absorbs small differences in its computed time.
    if (at <= track.GetDSPNow() + TICK_LEAD || at <= lastTickDspTime + TICK_LEAD) return;
    engine::AudioVoice& tick = tickSounds[static_cast<size_t>(tickSoundIndex)];
    tick.Stop();
    tick.PlayScheduled(at);
    lastTickDspTime = at;
    tickSoundIndex = (tickSoundIndex + 1) % TICK_SOURCES;
}

}  // namespace LevelEditor
