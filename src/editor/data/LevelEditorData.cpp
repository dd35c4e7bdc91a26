/*
 * Reads and writes the level's text, builds the beat markers, snaps times to them and edits the
 * notes, events and road runs. Deserialize replaces the whole set and leaves the markers empty, so
 * UpdateMarkerTimes has to follow before snapping has an effect, and again after the beats change.
 * Beats must stand in ascending time, since the beat and marker lookups are binary searches. The
 * road is a list of runs, and the track edits split or join them around the piece they address.
 */
#include "editor/data/LevelEditorData.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "editor/data/LevelEditorText.h"
#include "engine/core/Random.h"
#include "gameplay/music/BeatmapNumber.h"
#include "gameplay/music/BeatmapReader.h"

namespace LevelEditor {
namespace {

using Music::BeatmapNumber;

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // Folds ASCII letters alone, whatever the locale; other bytes must match exactly.
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

LevelEditorData::DataSection SectionNamed(std::string_view name) {
    using S = LevelEditorData::DataSection;
    static constexpr std::array<std::pair<std::string_view, S>, 5> SECTIONS{{
        {"General", S::General},
        {"Beats", S::Beats},
        {"Notes", S::Notes},
        {"Events", S::Events},
        {"Tracks", S::Tracks},
    }};
    for (const auto& [sectionName, section] : SECTIONS) {
        if (EqualsIgnoreCase(name, sectionName)) return section;
    }
    return S::None;
}

// The editor takes a header with or without its brackets ("[Notes]", "Notes", "[Notes"); a
// blank after the bracket stops the bracket removal, so "[Notes] " is no header.
LevelEditorData::DataSection HeaderSection(std::string_view line) {
    while (!line.empty() && (line.front() == '[' || line.front() == ']')) line.remove_prefix(1);
    while (!line.empty() && (line.back() == '[' || line.back() == ']')) line.remove_suffix(1);
    // Blanks inside the brackets are dropped here, so "[ Notes ]" still names its section.
    return SectionNamed(BeatmapNumber::Trim(line));
}

std::vector<std::string_view> Split(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    // Running i up to the size itself closes the last field: "a,,b" gives three fields, "a," gives
    // two and an empty line gives one. The fields are views into the line and must not outlive its
    // text.
    for (size_t i = 0; i <= line.size(); ++i) {
        if (i == line.size() || line[i] == ',') {
            fields.push_back(line.substr(start, i - start));
            start = i + 1;
        }
    }
    return fields;
}

// The cut at 60 bytes keeps a long line from filling the error message.
std::string Quote(std::string_view text) { return "\"" + std::string(text.substr(0, 60)) + "\""; }

template <class Record>
void SortRecords(std::vector<std::shared_ptr<Record>>& list) {
    // Moves the pointers, not the records, so others holding a record keep it. The sort is not
    // stable: records that compare equal may change places.
    std::sort(list.begin(), list.end(),
              [](const auto& a, const auto& b) { return Record::Compare(*a, *b) < 0; });
}

template <class Record>
void DeleteRecord(std::vector<std::shared_ptr<Record>>& list, const Record* record) {
    // Matches the object itself, not its contents, so of two identical notes the one passed in
    // goes. A record not in the list changes nothing.
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& r) { return r.get() == record; });
    if (it != list.end()) list.erase(it);
}

}  // namespace

bool LevelEditorData::IsUsableTempo(double beatPerMinute) {
    // NaN fails both comparisons. The tempos that pass can be divided into 60000 to give a beat's
    // length.
    return beatPerMinute >= Music::BeatmapReader::MIN_BPM && beatPerMinute <= Music::BeatmapReader::MAX_BPM;
}

std::string LevelEditorData::Serialize() const {
    std::string text = "[General]\nAudio=";
    LevelEditorText::AppendLineValue(text, SongPath);
    // These two values are constants; ReadLine accepts their keys but keeps nothing from them.
    text += "\nLeadInTime=2000\nVersion=1\n[Beats]\n";
    for (const auto& beat : Beats) beat.Serialize(text);
    text += "[Notes]\n";
    for (const auto& note : Notes) note->Serialize(text);
    text += "[Events]\n";
    for (const auto& event : Events) event->Serialize(text);
    text += "[Tracks]\n";
    for (const auto& track : Tracks) track.Serialize(text);
    return text;
}

bool LevelEditorData::Deserialize(std::string_view text, std::string* error) {
    // The whole set is replaced, so reading into a used set cannot double its events and runs.
    SongPath.clear();
    Beats.clear();
    Notes.clear();
    Events.clear();
    Tracks.clear();
    MarkerTimes.clear();

    // Left in place, the mark would stick to the first line and hide its header.
    if (text.starts_with(BYTE_ORDER_MARK)) text.remove_prefix(BYTE_ORDER_MARK.size());
    DataSection section = DataSection::None;
    size_t pos = 0;
    int64_t lineNumber = 0;
    while (pos < text.size()) {
        // With no line break left the search gives npos, which min turns into the end of the text.
        const size_t end = std::min(text.find_first_of("\r\n", pos), text.size());
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        // A CR LF pair counts as one break, so line numbers in errors agree with the text; a CR or
        // LF alone ends a line too.
        if (end < text.size() && text[end] == '\r' && pos < text.size() && text[pos] == '\n') ++pos;
        ++lineNumber;

        // Skipped lines have already been counted. A comment must start in the first column: with
        // a blank before the slashes the line is read as data.
        if (BeatmapNumber::TrimStart(line).empty() || line.starts_with("//")) continue;
        // Tested ahead of the fields, so a line holding nothing but a section's name switches
        // section wherever it stands.
        if (DataSection named = HeaderSection(line); named != DataSection::None) {
            section = named;
            continue;
        }
        std::string message;
        if (!ReadLine(line, section, message)) {
            // Lines read before the bad one stay in the set, so after a false the caller holds a
            // partial level.
            if (error) *error = "line " + std::to_string(lineNumber) + ": " + message;
            return false;
        }
    }
    return true;
}

bool LevelEditorData::ReadLine(std::string_view line, DataSection section, std::string& error) {
    // Text ahead of the first header is passed over without an error.
    if (section == DataSection::None) return true;
    if (section == DataSection::General) {
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            error = "a [General] line needs key=value: " + Quote(line);
            return false;
        }
        // The key must match in case, and other keys are accepted and ignored. The value starts
        // after the first equals sign, so "Audio=a=b" gives "a=b".
        if (BeatmapNumber::Trim(line.substr(0, eq)) == "Audio") {
            SongPath = std::string(BeatmapNumber::Trim(line.substr(eq + 1)));
        }
        return true;
    }

    const std::vector<std::string_view> f = Split(line);
    // Fills in the error itself, so a caller just returns false on an empty result.
    auto parseTime = [&](std::string_view field) {
        std::optional<int32_t> time = BeatmapNumber::ParseInt(field);
        if (!time) error = "time " + Quote(field) + " is not a whole number of ms";
        return time;
    };
    // In this switch a break means too few fields and leads to the error at the end; the cases
    // return by themselves otherwise. Fields beyond those a case reads are ignored.
    switch (section) {
        case DataSection::Beats: {
            if (f.size() < 2) break;
            std::optional<int32_t> time = parseTime(f[0]);
            if (!time) return false;
            std::optional<float> bpm = BeatmapNumber::ParseFloat(f[1]);
            if (!bpm || !IsUsableTempo(*bpm)) {
                error = "tempo " + Quote(f[1]) + " is not a number of beats per minute from 1 to 10000";
                return false;
            }
            Beats.push_back(LevelEditorBeatData{*time, *bpm});
            return true;
        }
        case DataSection::Notes: {
            if (f.size() < 4) break;
            auto note = std::make_shared<LevelEditorNoteData>();
            std::optional<int32_t> time = parseTime(f[0]);
            if (!time) return false;
            note->Time = *time;
            note->Name = std::string(f[1]);
            std::optional<float> lane = BeatmapNumber::ParseFloat(f[2]);
            if (!lane) {
                error = "lane " + Quote(f[2]) + " is not a finite number";
                return false;
            }
            note->Lane = *lane;
            std::optional<int32_t> index = BeatmapNumber::ParseInt(f[3]);
            if (!index) {
                error = "index " + Quote(f[3]) + " is not a whole number";
                return false;
            }
            note->Index = *index;
            // The fifth field is optional; without it Parameters keeps its default.
            if (f.size() >= 5) note->Parameters = std::string(f[4]);
            Notes.push_back(std::move(note));
            return true;
        }
        case DataSection::Events: {
            if (f.size() < 2) break;
            auto event = std::make_shared<LevelEditorEventData>();
            std::optional<int32_t> time = parseTime(f[0]);
            if (!time) return false;
            event->Time = *time;
            event->Name = std::string(f[1]);
            if (f.size() >= 3) event->Parameters = std::string(f[2]);
            Events.push_back(std::move(event));
            return true;
        }
        case DataSection::Tracks: {
            if (f.size() < 2) break;
            std::optional<int32_t> count = BeatmapNumber::ParseInt(f[1]);
            if (!count) {
                error = "count " + Quote(f[1]) + " is not a whole number";
                return false;
            }
            // Just the upper end is refused. A count of zero or less is kept as a run, which the
            // segment track skips when it lays out pieces.
            if (*count > MAX_TRACK_COUNT) {
                error =
                    "count " + Quote(f[1]) + " is more than " + std::to_string(MAX_TRACK_COUNT) + " pieces";
                return false;
            }
            Tracks.push_back(LevelEditorSegmentData{std::string(f[0]), *count});
            return true;
        }
        case DataSection::General:
        case DataSection::None:
            return true;
    }
    error = "too few fields: " + Quote(line);
    return false;
}

void LevelEditorData::UpdateMarkerTimes() {
    MarkerTimes.clear();
    for (size_t i = 0; i < Beats.size(); ++i) {
        const double t = Beats[i].Time;
        // The stretch before a point runs at the previous point's tempo. The first point has none
        // before it, so its own tempo is counted from time 0: at 120 BPM and 1000 ms it gives
        // markers 500 and 1000.
        const double s = i > 0 ? Beats[i - 1].Time : 0.0;
        const float bpm = i > 0 ? Beats[i - 1].BeatPerMinute : Beats[i].BeatPerMinute;
        if (s < t && IsUsableTempo(bpm)) {
            const double length = 60000.0 / bpm;
            // Each beat is multiplied out from the stretch's start rather than added to the last
            // rounded one, so rounding errors do not build up. The cap limits these filled-in
            // beats; the timing points themselves are still added.
            for (int64_t k = 1; s + static_cast<double>(k) * length < t && MarkerTimes.size() < MAX_MARKERS;
                 ++k) {
                // A beat less than half a millisecond before the point rounds onto it: the point
                // itself is that marker, and a second one at the same time would make an empty
                // interval that snapping divides by.
                const int32_t beat = LevelEditorText::RoundToInt(s + static_cast<double>(k) * length);
                if (beat < Beats[i].Time) MarkerTimes.push_back(beat);
            }
        }
        MarkerTimes.push_back(Beats[i].Time);
    }
}

double LevelEditorData::LastBeatLength() const {
    // Zero stands for no usable tempo, and callers must test for it before dividing by the length.
    if (Beats.empty() || !IsUsableTempo(Beats.back().BeatPerMinute)) return 0.0;
    return 60000.0 / Beats.back().BeatPerMinute;
}

int32_t LevelEditorData::FindMarkerPos(int32_t time) const {
    // Finds the first marker at or after the time; -1 means the time is past the last marker or
    // there are none.
    auto it = std::lower_bound(MarkerTimes.begin(), MarkerTimes.end(), time);
    return it == MarkerTimes.end() ? -1 : static_cast<int32_t>(it - MarkerTimes.begin());
}

std::optional<int32_t> LevelEditorData::FindMarkerTime(int32_t time) const {
    const int32_t pos = FindMarkerPos(time);
    if (pos >= 0) return MarkerTimes[static_cast<size_t>(pos)];
    if (MarkerTimes.empty() || Beats.empty()) return std::nullopt;
    const double last = MarkerTimes.back();
    const double length = LastBeatLength();
    if (length <= 0) return MarkerTimes.back();
    // The first beat last + k × length at or after time, k found at once rather than stepped to.
    double k = std::ceil((time - last) / length);
    // The division can land k a beat off through rounding, so both neighbours are checked against
    // the product itself. With last 2000, length 500 and time 2600, k is 2 and the result 3000.
    if (last + k * length < time) k += 1;
    if (k > 1 && last + (k - 1) * length >= time) k -= 1;
    return LevelEditorText::RoundToInt(last + k * length);
}

std::optional<int32_t> LevelEditorData::GetRoundedBeatTime(int32_t time, int32_t beatDivisor) const {
    if (MarkerTimes.empty() || Beats.empty()) return std::nullopt;
    // A divisor below 1 counts as 1, which snaps to whole beats and keeps the divisions below
    // valid.
    const double d = std::max(beatDivisor, 1);
    const int32_t pos = FindMarkerPos(time);
    // Times up to the first marker snap onto it, as there is no interval before it to divide.
    if (pos == 0) return MarkerTimes.front();
    if (pos > 0) {
        const double a = MarkerTimes[static_cast<size_t>(pos) - 1];
        const double span = MarkerTimes[static_cast<size_t>(pos)] - a;
        // Between markers 1000 and 1500 with divisor 4, time 1200 gives 1.6, rounded to 2, and so
        // 1250. In the default rounding mode an exact half goes to the even step.
        const double k = std::nearbyint((time - a) / span * d);
        return LevelEditorText::RoundToInt(a + span * k / d);
    }
    // Past the last marker the grid carries on from it at the last point's tempo.
    const double a = MarkerTimes.back();
    const double length = LastBeatLength();
    if (length <= 0) return MarkerTimes.back();
    const double k = std::nearbyint((time - a) / length * d);
    return LevelEditorText::RoundToInt(a + length * k / d);
}

const LevelEditorBeatData* LevelEditorData::FindBeat(int32_t time) const {
    if (Beats.empty()) return nullptr;
    auto it = std::upper_bound(Beats.begin(), Beats.end(), time,
                               [](int32_t t, const LevelEditorBeatData& beat) { return t < beat.Time; });
    // Gives the last point at or before the time, and for an earlier time the first point. Of
    // points sharing a time the later in the list wins. The pointer goes stale when Beats grows or
    // shrinks.
    return it == Beats.begin() ? &Beats.front() : &*std::prev(it);
}

LevelEditorBeatData* LevelEditorData::FindBeat(int32_t time) {
    // Casting const away is sound because this overload runs on a non-const object, whose beats
    // may be changed.
    return const_cast<LevelEditorBeatData*>(std::as_const(*this).FindBeat(time));
}

std::optional<float> LevelEditorData::GetBeatPerMinute(int32_t time) const {
    const LevelEditorBeatData* beat = FindBeat(time);
    if (!beat) return std::nullopt;
    return beat->BeatPerMinute;
}

void LevelEditorData::AddNote(std::shared_ptr<LevelEditorNoteData> note) {
    if (!note) return;
    Notes.push_back(std::move(note));
    // Keeps the list in order after the append; code that changes a note's Time directly has to
    // call SortNotes itself.
    SortNotes();
}

void LevelEditorData::DeleteNote(const LevelEditorNoteData* note) { DeleteRecord(Notes, note); }

void LevelEditorData::ClearNotes() { Notes.clear(); }

void LevelEditorData::SortNotes() { SortRecords(Notes); }

void LevelEditorData::SnapNotes(int32_t beatDivisor) {
    // Without markers a note keeps its time. Notes that snap to the same time all stay in the
    // list.
    for (auto& note : Notes) note->Time = GetRoundedBeatTime(note->Time, beatDivisor).value_or(note->Time);
    SortNotes();
}

void LevelEditorData::AddEvent(std::shared_ptr<LevelEditorEventData> event) {
    if (!event) return;
    Events.push_back(std::move(event));
    SortEvents();
}

void LevelEditorData::DeleteEvent(const LevelEditorEventData* event) { DeleteRecord(Events, event); }

void LevelEditorData::ClearEvents() { Events.clear(); }

void LevelEditorData::SortEvents() { SortRecords(Events); }

void LevelEditorData::SnapEvents(int32_t beatDivisor) {
    for (auto& event : Events)
        event->Time = GetRoundedBeatTime(event->Time, beatDivisor).value_or(event->Time);
    // Snapping can bring events level with one another, so the order is settled again.
    SortEvents();
}

void LevelEditorData::AddTrackBack(const std::string& name) {
    // A piece with the last run's name lengthens that run instead of starting an equal one beside
    // it.
    if (!Tracks.empty() && Tracks.back().Name == name) {
        ++Tracks.back().Count;
    } else {
        Tracks.push_back(LevelEditorSegmentData{name, 1});
    }
}

void LevelEditorData::AddTrack(int32_t run, int32_t dataIndex, const std::string& name) {
    if (run < 0 || static_cast<size_t>(run) >= Tracks.size()) return;
    const auto at = static_cast<size_t>(run);
    LevelEditorSegmentData& addressed = Tracks[at];
    // The lower limit of 1 lets index 0 address a run whose count is zero.
    if (dataIndex < 0 || dataIndex >= std::max(addressed.Count, 1)) return;  // no such piece
    // Pieces of a run are equal, so where in the run the new one goes makes no difference.
    if (addressed.Name == name) {
        ++addressed.Count;
    } else if (dataIndex > 0) {
        // Splits the run in front of the addressed piece: B at index 2 of five A gives A×2, B×1,
        // A×3. The rest is taken before the count is cut, and the reference must not be used after
        // the insert, which may move the runs.
        LevelEditorSegmentData rest{addressed.Name, addressed.Count - dataIndex};
        addressed.Count = dataIndex;
        Tracks.insert(Tracks.begin() + static_cast<std::ptrdiff_t>(at) + 1,
                      {LevelEditorSegmentData{name, 1}, std::move(rest)});
    } else if (at > 0 && Tracks[at - 1].Name == name) {
        // Before a run's first piece is also after the previous run's last, so a matching name
        // joins there.
        ++Tracks[at - 1].Count;
    } else {
        Tracks.insert(Tracks.begin() + static_cast<std::ptrdiff_t>(at), LevelEditorSegmentData{name, 1});
    }
}

// Renames one piece and updates run and dataIndex to address it in its new place, so the caller
// can keep it selected. Both stay as they were when nothing is changed.
void LevelEditorData::SetTrackName(int32_t& run, int32_t& dataIndex, const std::string& name) {
    if (run < 0 || static_cast<size_t>(run) >= Tracks.size()) return;
    const auto at = static_cast<size_t>(run);
    const auto pos = [](size_t i) { return static_cast<std::ptrdiff_t>(i); };
    const int32_t c = Tracks[at].Count;
    if (dataIndex < 0 || dataIndex >= std::max(c, 1)) return;  // no such piece
    // Renaming a piece to the name it has would only split its run.
    if (Tracks[at].Name == name) return;

    // A piece inside the run splits it in three: index 2 of five A becomes A×2, B×1, A×2, with the
    // renamed piece alone in the next run.
    if (dataIndex > 0 && dataIndex < c - 1) {
        LevelEditorSegmentData rest{Tracks[at].Name, c - dataIndex - 1};
        Tracks[at].Count = dataIndex;
        Tracks.insert(Tracks.begin() + pos(at) + 1, {LevelEditorSegmentData{name, 1}, std::move(rest)});
        run = static_cast<int32_t>(at + 1);
        dataIndex = 0;
    } else if (dataIndex > 0) {  // the last piece of a longer run
        --Tracks[at].Count;
        // The piece borders on the next run and becomes its first when the names agree, so run + 1
        // and index 0 are right in both cases.
        if (at + 1 < Tracks.size() && Tracks[at + 1].Name == name) {
            ++Tracks[at + 1].Count;
        } else {
            Tracks.insert(Tracks.begin() + pos(at) + 1, LevelEditorSegmentData{name, 1});
        }
        run = static_cast<int32_t>(at + 1);
        dataIndex = 0;
    } else if (at > 0 && Tracks[at - 1].Name == name) {
        // The old count is the index the piece gets at the end of the previous run, so it is saved
        // before the increment.
        const int32_t before = Tracks[at - 1].Count;
        ++Tracks[at - 1].Count;
        if (c > 1) {
            --Tracks[at].Count;
        } else {
            Tracks.erase(Tracks.begin() + pos(at));
            // With the single piece gone its two neighbours meet and may share the name: B×2, A×1,
            // B×3 becomes B×6, the renamed piece at index 2.
            if (at < Tracks.size() && Tracks[at].Name == name) {
                Tracks[at - 1].Count += Tracks[at].Count;
                Tracks.erase(Tracks.begin() + pos(at));
            }
        }
        run = static_cast<int32_t>(at - 1);
        dataIndex = before;
    } else if (c > 1) {
        --Tracks[at].Count;
        // The new run takes this place and pushes the old one back, so run already addresses the
        // renamed piece.
        Tracks.insert(Tracks.begin() + pos(at), LevelEditorSegmentData{name, 1});
        dataIndex = 0;
    } else {
        Tracks[at].Name = name;
    }
}

void LevelEditorData::RemoveTrack(int32_t run) {
    if (run < 0 || static_cast<size_t>(run) >= Tracks.size()) return;
    const auto at = static_cast<size_t>(run);
    // Equal pieces need no index: one comes off the count, and a run down to its last piece is
    // erased.
    if (Tracks[at].Count > 1) {
        --Tracks[at].Count;
    } else {
        Tracks.erase(Tracks.begin() + static_cast<std::ptrdiff_t>(at));
    }
}

void LevelEditorData::FillNotes(std::span<const engine::MusicAnalysis::Onset> onsets, int32_t beatDivisor,
                                int32_t numLanes, double delaySeconds) {
    Notes.clear();
    // One lane at least: with a single lane the walk would step off to lane -1.
    const int32_t lanes = std::max(numLanes, 1);
    int32_t lane = engine::Random::Range(0, lanes);
    for (const auto& onset : onsets) {
        // An onset at 2.5 s with a delay of 0.5 s lands at 2000 ms, before snapping.
        const double ms = (onset.time - delaySeconds) * 1000.0;
        // An infinite or NaN time has no whole millisecond to round to, so the onset gives no
        // note.
        if (!std::isfinite(ms)) continue;
        const int32_t time = LevelEditorText::RoundToInt(ms);
        auto note = std::make_shared<LevelEditorNoteData>();
        note->Name = "point";
        note->Time = GetRoundedBeatTime(time, beatDivisor).value_or(time);
        note->Lane = static_cast<float>(lane);
        Notes.push_back(std::move(note));

        if (lanes == 1) continue;
        // The walk moves one lane per note and turns back at the edges: of four lanes, 3 leads to
        // 2 and 0 to 1. With two lanes it simply alternates.
        if (lane == lanes - 1) {
            lane = lanes - 2;
        } else if (lane == 0) {
            lane = 1;
        } else {
            lane += engine::Random::Range(0, 2) == 0 ? -1 : 1;
        }
    }
}

}  // namespace LevelEditor
