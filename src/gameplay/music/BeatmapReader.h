#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "gameplay/music/Beatmap.h"
#include "gameplay/music/DataSection.h"

namespace Music {

// Reads a beatmap text into a Beatmap.
//
// Lines end at LF, CR LF or a lone CR; a leading UTF-8 byte-order mark is skipped. Blank lines and
// lines that begin with "//" are skipped; trailing blanks are dropped. "[Name]" opens the section
// Name (letter case ignored); a bracketed line naming no section keeps the current one. Lines
// before the first header are ignored. Fields are split at every comma and are not trimmed,
// except number fields (see BeatmapNumber).
//
// The first record that does not fit ends the read: the reader writes one "[Beatmap]line N: ..."
// error and Read answers false. Records read before it stay in the map. Beyond malformed records
// the reader refuses what would make the level misbehave later:
//  - a tempo outside MIN_BPM..MAX_BPM: zero, negative, not finite, absurdly large, or so small that
//    the beat length, 60000 / bpm, leaves every song behind (or overflows to infinity);
//  - a lead-in below MIN_LEAD_IN_TIME (the song would have to start before the level does) or
//    above MAX_LEAD_IN_TIME (the driving level lays the road for the whole wait at its start);
//  - a track name that is empty, "." or "..", or holds "/", "\" or a NUL (it is appended to the
//    template folder and must name a template inside it);
//  - a last track run with a count below 1, or no track run at all (the last run repeats without
//    end, so the road could never be extended);
//  - two consecutive notes of one hold line more than MAX_HOLD_LINE_GAP_MS apart in time (either
//    way), or more than MAX_HOLD_LINE_LANE_STEP lanes apart. A hold line is spawned whole in one
//    frame, with a tick target every 8 units between its notes and a ribbon subdivided down to a
//    fraction of a unit. At a run speed of 64 units a second a 30 s gap lays about 240 ticks, so
//    the work of one frame grows with the number of notes in the text, never with the distance
//    between two of them: one gap of 2^31 ms would lay some 17 million ticks, and a jump across
//    10^38 lanes would subdivide the ribbon without end.
//  - a map without a tempo point or without a note (the level cannot begin without them).
// A track run with a count below 1 that is not the last is passed over with a warning: the road
// builder lays no piece of it either.
class BeatmapReader {
public:
    static constexpr double MIN_BPM = 1.0;
    static constexpr double MAX_BPM = 10000.0;
    static constexpr int32_t MIN_LEAD_IN_TIME = -1000;
    static constexpr int32_t MAX_LEAD_IN_TIME = 60000;
    static constexpr int64_t MAX_HOLD_LINE_GAP_MS = 30000;
    static constexpr double MAX_HOLD_LINE_LANE_STEP = 16.0;

    // Decides which list an event goes to: true puts it in hitEvents, false in events.
    using HitEventTest = std::function<bool(std::string_view name)>;

    // Without a test every event is a timed event.
    explicit BeatmapReader(HitEventTest isHitEvent = nullptr);

    // Appends the records of text to map. False when the text was refused (logged).
    bool Read(std::string_view text, Beatmap& map);

    // Of the last refused read: the 1-based line it names (0 when it names none) and the message.
    int64_t GetErrorLine() const { return errorLine_; }
    const std::string& GetError() const { return error_; }

    // The section a header's inner text names, letter case ignored; None when it names none.
    static DataSection GetCurrentSection(std::string_view name);

private:
    struct OpenHoldLine {
        int32_t index;
        int32_t time;
        float lane;
        int64_t line;
    };

    struct LineFields;

    static size_t ScanLine(std::string_view text, size_t pos, LineFields& f);
    bool ReadLines(std::string_view text);
    bool ParseLine(std::string_view line, const LineFields& f, DataSection section);
    bool ParseGeneral(std::string_view line);
    bool ParseBeats(std::string_view line, const LineFields& f);
    bool ParseNotes(std::string_view line, const LineFields& f);
    bool ParseEvents(std::string_view line, const LineFields& f);
    bool ParseTracks(std::string_view line, const LineFields& f);
    size_t ReadPlainNote(std::string_view text, size_t pos, bool& ok);
    bool AddNote(int32_t time, HitType type, float lane, int32_t index, std::string_view parameters);
    bool CheckHoldLine(const HitObject& note);
    bool CheckComplete();
    bool Fail(int64_t line, std::string message);

    HitEventTest isHitEvent_;
    Beatmap* map_ = nullptr;
    int64_t lineNumber_ = 0;
    int64_t tracksHeaderLine_ = 0;
    // A run with a count below 1, held back until a later run shows it is not the last.
    int64_t emptyRunLine_ = 0;
    std::string emptyRunName_;
    // Hold lines still open, with their latest note. A chart has a handful open at once, so a
    // flat list searched from the end beats a hash map (a node per line opened); it keeps its
    // room across lines and reads, so opening one allocates nothing. Past kFlatOpenLines (a
    // hostile text opening line after line) an index by note index keeps the search flat.
    static constexpr size_t kFlatOpenLines = 16;
    OpenHoldLine* FindOpenLine(int32_t index);
    void OpenLine(const OpenHoldLine& line);
    void CloseLine(OpenHoldLine& line);
    std::vector<OpenHoldLine> openHoldLines_;
    std::unordered_map<int32_t, size_t> openLineIndex_;  // used while the list is long
    int64_t errorLine_ = 0;
    std::string error_;
};

}  // namespace Music
