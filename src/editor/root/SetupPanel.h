#pragma once
// The SETUP tab: the song's timing points as a list, edited through a time and a tempo
// field, over a strip that scrolls with the song and shows every beat; and a metronome
// that ticks on the beats while the song plays.
//
// The list stays strictly ascending by time: an action whose time would break that, or
// whose fields do not read as a whole number of milliseconds and a usable tempo, changes
// nothing. With no timing point there is no beat, and the metronome stays silent.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "editor/root/TimingEntry.h"
#include "engine/audio/AudioVoice.h"

namespace engine {
class AudioClip;
}

namespace LevelEditor {

class LevelEditor;

class SetupPanel {
public:
    static constexpr int TICK_SOURCES = 4;
    // Ticks are scheduled no closer than this to the audio clock and to the previous tick.
    static constexpr double TICK_LEAD = 0.1;

    explicit SetupPanel(LevelEditor& levelEditor);
    ~SetupPanel();

    // The tab shown and hidden.
    void OnEnable();
    void OnDisable();
    // Each frame while shown: the metronome.
    void Update();

    void OnAddClick();
    void OnAddLastClick();
    void OnSaveClick();
    void OnDeleteClick();
    void OnAnalyzeClick();
    void OnTimingEntrySelected(TimingEntry* entry);
    void PopulateData();

    std::string offsetText;  // the time field, whole milliseconds
    std::string bpmText;     // the tempo field

    int32_t GetTimingEntryIndex() const { return timingEntryIndex; }
    const std::vector<std::unique_ptr<TimingEntry>>& GetTimingEntries() const { return timingEntries; }
    // The beat strip: marker positions in display units (TRACK_DISTANCE_SCALE a second),
    // ascending, and the strip's horizontal position (−track time × the scale).
    const std::vector<double>& GetMarkerPositions() const { return markerPositions; }
    double GetDisplayPosition() const { return displayPosition; }
    double GetLastTickDspTime() const { return lastTickDspTime; }

private:
    void PopulateMarker();
    void PopulateTiming();
    void ScrollTo(double trackTime);
    void AddTimingEntry(size_t position, int32_t time, float bpm);
    void Select(int32_t index);
    // The fields read as a time and a usable tempo.
    bool ReadFields(int32_t& time, float& bpm) const;
    static std::shared_ptr<engine::AudioClip> MakeTickClip();

    LevelEditor& levelEditor;
    std::shared_ptr<engine::AudioClip> tickClip;
    std::vector<engine::AudioVoice> tickSounds;
    int tickSoundIndex = 0;
    double displayPosition = 0;
    std::vector<double> markerPositions;
    int32_t timingEntryIndex = -1;
    std::vector<std::unique_ptr<TimingEntry>> timingEntries;
    double lastTickDspTime = -1.0;
    int trackTimeToken = 0;
};

}  // namespace LevelEditor
