#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "editor/data/LevelEditorBeatData.h"
#include "editor/data/LevelEditorEventData.h"
#include "editor/data/LevelEditorNoteData.h"
#include "editor/data/LevelEditorSegmentData.h"
#include "engine/analysis/MusicAnalysis.h"

namespace LevelEditor {

// The level open in the editor: timing points, notes, events and road-segment runs, and the
// beat-marker times derived from the timing points that all snapping rests on. Times are whole
// milliseconds from the start of the song. Interface thread only.
class LevelEditorData {
public:
    enum class DataSection : int32_t { None = 0, General = 1, Beats = 2, Notes = 3, Events = 4, Tracks = 5 };

    // Tempos the beat stepping accepts, the game's own bounds: below them a beat outlasts any
    // song, above them (or at zero, negative or not finite) the marker walk would never end.
    static bool IsUsableTempo(double beatPerMinute);

    std::string SongPath;
    std::vector<LevelEditorBeatData> Beats;  // ascending Time
    // Records are shared with the panels that edit them; deletion goes by identity.
    std::vector<std::shared_ptr<LevelEditorNoteData>> Notes;
    std::vector<std::shared_ptr<LevelEditorEventData>> Events;
    std::vector<LevelEditorSegmentData> Tracks;  // in driving order
    std::vector<int32_t> MarkerTimes;            // derived, never written

    // The level as beatmap text.
    std::string Serialize() const;
    // Pieces one run read from a file may hold: more than a day of road at the shortest piece.
    // A count typed into a file by mistake (2000000000) would otherwise be walked piece by piece.
    static constexpr int32_t MAX_TRACK_COUNT = 100000;
    // Replaces the record set by the one the text holds. False at the first line that does not
    // fit its section (the error names it); the records before it stay. The caller then runs
    // UpdateMarkerTimes.
    bool Deserialize(std::string_view text, std::string* error = nullptr);

    // Every beat from the start of the song up to the last timing point, at most MAX_MARKERS
    // of them: a file with a timing point far out at a high tempo must not take all memory
    // (2^22 markers are seven hours at the fastest tempo).
    static constexpr size_t MAX_MARKERS = size_t{1} << 22;
    void UpdateMarkerTimes();
    // time snapped to the nearest 1/beatDivisor of a beat; nothing without a timing point.
    std::optional<int32_t> GetRoundedBeatTime(int32_t time, int32_t beatDivisor) const;
    // Index of the first marker at or after time, or -1.
    int32_t FindMarkerPos(int32_t time) const;
    // The first beat at or after time, stepping on past the last marker with the last tempo;
    // nothing without a timing point.
    std::optional<int32_t> FindMarkerTime(int32_t time) const;
    // The tempo in force at time (the first point's before it); nothing without a timing point.
    std::optional<float> GetBeatPerMinute(int32_t time) const;
    // The timing point in force at time (the first one before it); null without any.
    const LevelEditorBeatData* FindBeat(int32_t time) const;
    LevelEditorBeatData* FindBeat(int32_t time);

    void AddNote(std::shared_ptr<LevelEditorNoteData> note);
    void DeleteNote(const LevelEditorNoteData* note);
    void ClearNotes();
    void SortNotes();
    void SnapNotes(int32_t beatDivisor);
    void AddEvent(std::shared_ptr<LevelEditorEventData> event);
    void DeleteEvent(const LevelEditorEventData* event);
    void ClearEvents();
    void SortEvents();
    void SnapEvents(int32_t beatDivisor);

    // Road pieces, addressed by (run, dataIndex within the run).
    void AddTrackBack(const std::string& name);
    void AddTrack(int32_t run, int32_t dataIndex, const std::string& name);
    // Renames one piece; run and dataIndex come back addressing where that piece now lies.
    void SetTrackName(int32_t& run, int32_t& dataIndex, const std::string& name);
    void RemoveTrack(int32_t run);

    // Replaces the notes by one "point" note per onset, snapped, walking the lanes at random
    // one step at a time. delaySeconds is taken off every onset time.
    void FillNotes(std::span<const engine::MusicAnalysis::Onset> onsets, int32_t beatDivisor,
                   int32_t numLanes, double delaySeconds);

private:
    bool ReadLine(std::string_view line, DataSection section, std::string& error);
    double LastBeatLength() const;
};

}  // namespace LevelEditor
