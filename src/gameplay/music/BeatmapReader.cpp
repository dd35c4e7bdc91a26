#include "gameplay/music/BeatmapReader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <utility>

#include "engine/core/Log.h"
#include "gameplay/music/BeatmapNumber.h"

namespace Music {
namespace {

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
constexpr size_t MAX_QUOTED = 60;

// A byte mask of x: the high bit of every byte that is zero, exactly (no carry crosses bytes).
inline uint64_t ZeroBytes(uint64_t x) {
    constexpr uint64_t LOW7 = 0x7F7F7F7F7F7F7F7Full;
    return ~(((x & LOW7) + LOW7) | x | LOW7);
}

constexpr uint64_t EveryByte(char c) { return 0x0101010101010101ull * static_cast<unsigned char>(c); }

// Eight bytes of text, the first in the lowest byte.
inline uint64_t LoadWord(const char* p) {
    uint64_t w;
    std::memcpy(&w, p, sizeof w);
    if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
    return w;
}

// A field as it goes into a log line: quoted, cut short, control characters shown as "?".
std::string Quote(std::string_view text) {
    std::string out = "\"";
    const bool cut = text.size() > MAX_QUOTED;
    for (char c : text.substr(0, MAX_QUOTED)) {
        out += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
    }
    if (cut) out += "...";
    out += '"';
    return out;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

bool IsBlankLine(std::string_view line) { return BeatmapNumber::TrimStart(line).empty(); }

std::string Number(double v) {
    // Only whole numbers and the tempo bounds reach log lines; std::to_string is locale-bound.
    std::array<char, 32> buf{};
    auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), v);
    return ec == std::errc() ? std::string(buf.data(), end) : std::string("?");
}

std::string Number(int64_t v) {
    std::array<char, 24> buf{};
    auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), v);
    return ec == std::errc() ? std::string(buf.data(), end) : std::string("?");
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The number fields of a note are read per line; their common forms are read here, inline,
// with exactly BeatmapNumber's results, and everything else goes to it.
inline std::optional<int32_t> ReadInt(std::string_view s) {
    if (!s.empty() && s.size() <= 9) {
        int32_t v = 0;
        size_t i = 0;
        for (; i < s.size() && IsDigit(s[i]); ++i) v = v * 10 + (s[i] - '0');
        if (i == s.size()) return v;
    }
    return BeatmapNumber::ParseInt(s);
}

// "d", "dd", "d.d" and "dd.d": the digits as a whole number over a power of ten, one correctly
// rounded division as BeatmapNumber's own fast path does.
inline std::optional<float> ReadLane(std::string_view s) {
    const size_t n = s.size();
    if (n >= 1 && n <= 4 && IsDigit(s[0])) {
        if (n == 1) return static_cast<float>(s[0] - '0');
        if (n == 2 && IsDigit(s[1])) return static_cast<float>((s[0] - '0') * 10 + (s[1] - '0'));
        if (n == 3 && s[1] == '.' && IsDigit(s[2]))
            return static_cast<float>((s[0] - '0') * 10 + (s[2] - '0')) / 10.0f;
        if (n == 4 && IsDigit(s[1]) && s[2] == '.' && IsDigit(s[3]))
            return static_cast<float>((s[0] - '0') * 100 + (s[1] - '0') * 10 + (s[3] - '0')) / 10.0f;
    }
    return BeatmapNumber::ParseFloat(s);
}

bool LeavesTemplateFolder(std::string_view name) {
    return name == "." || name == ".." ||
           name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos;
}

}  // namespace

// Up to MAX_FIELDS fields of a record, found while its line was scanned; count says how many the
// line had (capped), since the readers only look at the first few and drop the rest.
struct BeatmapReader::LineFields {
    static constexpr size_t MAX_FIELDS = 6;
    const char* text = nullptr;
    size_t start = 0, end = 0;  // the line, trailing blanks dropped (commas are not blanks)
    size_t comma[MAX_FIELDS];
    size_t commas = 0;
    size_t count = 0;

    void Comma(size_t at) {
        if (commas < MAX_FIELDS) comma[commas++] = at;
    }
    std::string_view Get(size_t i) const {
        const size_t from = i == 0 ? start : comma[i - 1] + 1;
        const size_t to = i < commas ? comma[i] : end;
        return std::string_view(text + from, to - from);
    }
};

// Finds the end of the line that starts at pos (the next LF or CR, or the end of the text) and
// notes its first commas on the way: one pass over the bytes, eight at a time, where a search
// for the line end and then a split at the commas went over them twice, byte by byte.
size_t BeatmapReader::ScanLine(std::string_view text, size_t pos, LineFields& f) {
    const char* const d = text.data();
    const size_t n = text.size();
    f.commas = 0;
    size_t i = pos;
    for (; i + 8 <= n; i += 8) {
        const uint64_t w = LoadWord(d + i);
        uint64_t m =
            ZeroBytes(w ^ EveryByte(',')) | ZeroBytes(w ^ EveryByte('\n')) | ZeroBytes(w ^ EveryByte('\r'));
        for (; m != 0; m &= m - 1) {
            const size_t at = i + static_cast<size_t>(std::countr_zero(m)) / 8;
            if (d[at] != ',') return at;
            f.Comma(at);
        }
    }
    for (; i < n; ++i) {
        if (d[i] == ',')
            f.Comma(i);
        else if (d[i] == '\n' || d[i] == '\r')
            return i;
    }
    return n;
}

BeatmapReader::BeatmapReader(HitEventTest isHitEvent) : isHitEvent_(std::move(isHitEvent)) {}

DataSection BeatmapReader::GetCurrentSection(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, DataSection>, 5> SECTIONS{{
        {"General", DataSection::General},
        {"Beats", DataSection::Beats},
        {"Notes", DataSection::Notes},
        {"Events", DataSection::Events},
        {"Tracks", DataSection::Tracks},
    }};
    for (const auto& [sectionName, section] : SECTIONS) {
        if (EqualsIgnoreCase(name, sectionName)) return section;
    }
    return DataSection::None;
}

bool BeatmapReader::Read(std::string_view text, Beatmap& map) {
    map_ = &map;
    // Most lines of a chart are notes of about 20 bytes: room for that many keeps the list from
    // being moved again and again as it grows (what is left over is given back below). Counting
    // the lines would cost a pass over the text.
    map.hitObjects.reserve(map.hitObjects.size() + text.size() / 20);
    lineNumber_ = 0;
    tracksHeaderLine_ = 0;
    emptyRunLine_ = 0;
    emptyRunName_.clear();
    openHoldLines_.clear();
    openLineIndex_.clear();
    errorLine_ = 0;
    error_.clear();
    bool ok = false;
    try {
        ok = ReadLines(text) && CheckComplete();
    } catch (const std::exception& e) {
        ok = Fail(lineNumber_, std::string("cannot be read (") + e.what() + ")");
    }
    openHoldLines_.clear();
    openLineIndex_.clear();
    // Room reserved beyond what the other sections took is handed back when it is much.
    if (map.hitObjects.capacity() > map.hitObjects.size() + map.hitObjects.size() / 4 + 64)
        map.hitObjects.shrink_to_fit();
    map_ = nullptr;
    return ok;
}

bool BeatmapReader::ReadLines(std::string_view text) {
    if (text.starts_with(BYTE_ORDER_MARK)) text.remove_prefix(BYTE_ORDER_MARK.size());
    DataSection section = DataSection::None;
    LineFields f;
    f.text = text.data();
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t start = pos;
        if (section == DataSection::Notes) {
            bool ok = true;
            if (const size_t end = ReadPlainNote(text, pos, ok); end != std::string_view::npos) {
                if (!ok) return false;
                pos = end + 1;
                if (end < text.size() && text[end] == '\r' && pos < text.size() && text[pos] == '\n') ++pos;
                continue;
            }
        }
        const size_t end = ScanLine(text, pos, f);
        std::string_view line = text.substr(start, end - start);
        pos = end + 1;
        if (end < text.size() && text[end] == '\r' && pos < text.size() && text[pos] == '\n') ++pos;
        ++lineNumber_;

        if (IsBlankLine(line) || line.starts_with("//")) continue;
        line = BeatmapNumber::TrimEnd(line);
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            DataSection named = GetCurrentSection(line.substr(1, line.size() - 2));
            if (named != DataSection::None) section = named;
            if (named == DataSection::Tracks && tracksHeaderLine_ == 0) tracksHeaderLine_ = lineNumber_;
            continue;
        }
        f.start = start;
        f.end = start + line.size();
        f.count = f.commas < LineFields::MAX_FIELDS ? f.commas + 1 : LineFields::MAX_FIELDS;
        if (!ParseLine(line, f, section)) return false;
    }
    return true;
}

bool BeatmapReader::ParseLine(std::string_view line, const LineFields& f, DataSection section) {
    switch (section) {
        case DataSection::General:
            return ParseGeneral(line);
        case DataSection::Beats:
            return ParseBeats(line, f);
        case DataSection::Notes:
            return ParseNotes(line, f);
        case DataSection::Events:
            return ParseEvents(line, f);
        case DataSection::Tracks:
            return ParseTracks(line, f);
        case DataSection::None:
            break;
    }
    return true;
}

bool BeatmapReader::ParseGeneral(std::string_view line) {
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos)
        return Fail(lineNumber_, "a [General] line needs key=value: " + Quote(line));
    const std::string_view key = BeatmapNumber::Trim(line.substr(0, eq));
    const std::string_view value = BeatmapNumber::Trim(line.substr(eq + 1));
    if (key != "LeadInTime") return true;  // the game reads no other key
    std::optional<int32_t> leadIn = BeatmapNumber::ParseInt(value);
    if (!leadIn) return Fail(lineNumber_, "LeadInTime " + Quote(value) + " is not a whole number of ms");
    if (*leadIn < MIN_LEAD_IN_TIME) {
        return Fail(lineNumber_, "LeadInTime " + Number(int64_t{*leadIn}) + " ms is below " +
                                     Number(int64_t{MIN_LEAD_IN_TIME}) +
                                     " ms: the song would have to start before the level");
    }
    if (*leadIn > MAX_LEAD_IN_TIME) {
        return Fail(lineNumber_, "LeadInTime " + Number(int64_t{*leadIn}) + " ms is above " +
                                     Number(int64_t{MAX_LEAD_IN_TIME}) +
                                     " ms: the road for the whole wait is laid at the level's start");
    }
    map_->leadInTime = *leadIn;
    return true;
}

bool BeatmapReader::ParseBeats(std::string_view line, const LineFields& f) {
    if (f.count < 2) return Fail(lineNumber_, "a tempo point needs time,bpm: " + Quote(line));
    std::optional<int32_t> time = BeatmapNumber::ParseInt(f.Get(0));
    if (!time) return Fail(lineNumber_, "time " + Quote(f.Get(0)) + " is not a whole number of ms");
    std::optional<double> bpm = BeatmapNumber::ParseDouble(f.Get(1));
    if (!bpm) return Fail(lineNumber_, "tempo " + Quote(f.Get(1)) + " is not a finite number");
    if (!(*bpm >= MIN_BPM && *bpm <= MAX_BPM)) {
        return Fail(lineNumber_, "tempo " + Quote(BeatmapNumber::Trim(f.Get(1))) + " is outside " +
                                     Number(MIN_BPM) + " to " + Number(MAX_BPM) + " beats per minute");
    }
    map_->beats.push_back(BeatData{*time, *bpm});
    return true;
}

bool BeatmapReader::ParseNotes(std::string_view line, const LineFields& f) {
    if (f.count < 4) return Fail(lineNumber_, "a note needs time,kind,lane,index: " + Quote(line));
    std::optional<int32_t> time = ReadInt(f.Get(0));
    if (!time) return Fail(lineNumber_, "time " + Quote(f.Get(0)) + " is not a whole number of ms");
    HitType type;
    const std::string_view kind = f.Get(1);
    if (kind == "point") {
        type = HitType::point;
    } else if (kind == "line") {
        type = HitType::line;
    } else if (kind == "obstacle") {
        type = HitType::obstacle;
    } else {
        return Fail(lineNumber_, "note kind " + Quote(kind) + " is none of point, line, obstacle");
    }
    std::optional<float> lane = ReadLane(f.Get(2));
    if (!lane) return Fail(lineNumber_, "lane " + Quote(f.Get(2)) + " is not a finite number");
    std::optional<int32_t> index = ReadInt(f.Get(3));
    if (!index) return Fail(lineNumber_, "index " + Quote(f.Get(3)) + " is not a whole number");
    return AddNote(*time, type, *lane, *index, f.count >= 5 ? f.Get(4) : std::string_view());
}

bool BeatmapReader::AddNote(int32_t time, HitType type, float lane, int32_t index,
                            std::string_view parameters) {
    // Made in place: a note is not built and then moved into the list.
    HitObject& note = map_->hitObjects.emplace_back();
    note.Time = time;
    note.Type = type;
    note.Lane = lane;
    note.Index = index;
    if (!parameters.empty()) note.Parameters.assign(parameters);
    note.isActive = true;
    if (note.Type == HitType::line && !CheckHoldLine(note)) {
        map_->hitObjects.pop_back();
        return false;
    }
    return true;
}

namespace {

// Up to 9 digits (no overflow) at i, as ReadInt reads them; false when there are none or more.
inline bool PlainDigits(const char* d, size_t n, size_t& i, int32_t& value) {
    const size_t from = i;
    int32_t v = 0;
    while (i < n && IsDigit(d[i])) {
        if (i - from == 9) return false;
        v = v * 10 + (d[i++] - '0');
    }
    value = v;
    return i > from;
}

// "d", "dd", "d.d" or "dd.d" at i, as ReadLane reads them.
inline bool PlainLane(const char* d, size_t n, size_t& i, float& lane) {
    if (i >= n || !IsDigit(d[i])) return false;
    int whole = d[i++] - '0';
    if (i < n && IsDigit(d[i])) whole = whole * 10 + (d[i++] - '0');
    if (i < n && d[i] == '.') {
        if (i + 1 >= n || !IsDigit(d[i + 1])) return false;
        lane = static_cast<float>(whole * 10 + (d[i + 1] - '0')) / 10.0f;
        i += 2;
        return true;
    }
    lane = static_cast<float>(whole);
    return true;
}

bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }

}  // namespace

// The note line as the editor writes it ("time,kind,lane,index" and perhaps a fifth field of
// parameters without a comma or trailing blank) read in the one pass over its bytes, with the
// result ParseNotes gives it; npos, having read nothing, for a line of any other form.
size_t BeatmapReader::ReadPlainNote(std::string_view text, size_t pos, bool& ok) {
    constexpr size_t NONE = std::string_view::npos;
    const char* const d = text.data();
    const size_t n = text.size();
    size_t i = pos;
    int32_t time = 0, index = 0;
    float lane = 0;
    HitType type;
    if (!PlainDigits(d, n, i, time) || i >= n || d[i] != ',') return NONE;
    ++i;
    if (n - i >= 6 && std::memcmp(d + i, "point,", 6) == 0) {
        type = HitType::point;
        i += 6;
    } else if (n - i >= 5 && std::memcmp(d + i, "line,", 5) == 0) {
        type = HitType::line;
        i += 5;
    } else if (n - i >= 9 && std::memcmp(d + i, "obstacle,", 9) == 0) {
        type = HitType::obstacle;
        i += 9;
    } else {
        return NONE;
    }
    if (!PlainLane(d, n, i, lane) || i >= n || d[i] != ',') return NONE;
    ++i;
    if (!PlainDigits(d, n, i, index)) return NONE;
    std::string_view parameters;
    if (i < n && d[i] == ',') {
        const size_t from = ++i;
        while (i < n && !IsLineEnd(d[i])) {
            if (d[i] == ',') return NONE;
            ++i;
        }
        if (i > from && BeatmapNumber::IsBlank(d[i - 1])) return NONE;
        parameters = text.substr(from, i - from);
    } else if (i < n && !IsLineEnd(d[i])) {
        return NONE;
    }
    ++lineNumber_;
    ok = AddNote(time, type, lane, index, parameters);
    return i;
}

// Follows the hold lines as the driving level will form them: a line note starts a line of its
// index unless one is open, joins it otherwise, and a joining note with "end" in its parameters
// closes it (the starting note's parameters do not).
bool BeatmapReader::CheckHoldLine(const HitObject& note) {
    OpenHoldLine* found = FindOpenLine(note.Index);
    if (!found) {
        OpenLine(OpenHoldLine{note.Index, note.Time, note.Lane, lineNumber_});
        return true;
    }
    OpenHoldLine& open = *found;
    const int64_t gap = std::abs(int64_t{note.Time} - int64_t{open.time});
    if (gap > MAX_HOLD_LINE_GAP_MS) {
        return Fail(lineNumber_, "this note of hold line " + Number(int64_t{note.Index}) + " lies " +
                                     Number(gap) + " ms from the line's note on line " + Number(open.line) +
                                     "; at most " + Number(MAX_HOLD_LINE_GAP_MS) +
                                     " ms may part two notes of a hold line");
    }
    const double step = std::abs(double{note.Lane} - double{open.lane});
    if (step > MAX_HOLD_LINE_LANE_STEP) {
        return Fail(lineNumber_, "this note of hold line " + Number(int64_t{note.Index}) + " lies " +
                                     Number(step) + " lanes beside the line's note on line " +
                                     Number(open.line) + "; at most " + Number(MAX_HOLD_LINE_LANE_STEP) +
                                     " lanes may part two notes of a hold line");
    }
    if (note.HasParameter("end")) {
        CloseLine(open);
    } else {
        open = OpenHoldLine{note.Index, note.Time, note.Lane, lineNumber_};
    }
    return true;
}

BeatmapReader::OpenHoldLine* BeatmapReader::FindOpenLine(int32_t index) {
    if (!openLineIndex_.empty()) {
        auto it = openLineIndex_.find(index);
        return it == openLineIndex_.end() ? nullptr : &openHoldLines_[it->second];
    }
    for (size_t i = openHoldLines_.size(); i-- > 0;)
        if (openHoldLines_[i].index == index) return &openHoldLines_[i];
    return nullptr;
}

void BeatmapReader::OpenLine(const OpenHoldLine& line) {
    openHoldLines_.push_back(line);
    if (!openLineIndex_.empty()) {
        openLineIndex_.emplace(line.index, openHoldLines_.size() - 1);
    } else if (openHoldLines_.size() > kFlatOpenLines) {
        for (size_t i = 0; i < openHoldLines_.size(); ++i) openLineIndex_.emplace(openHoldLines_[i].index, i);
    }
}

// Order does not matter: the last open line takes the closed one's place.
void BeatmapReader::CloseLine(OpenHoldLine& line) {
    const size_t at = static_cast<size_t>(&line - openHoldLines_.data());
    if (!openLineIndex_.empty()) {
        openLineIndex_.erase(line.index);
        if (at + 1 != openHoldLines_.size()) openLineIndex_[openHoldLines_.back().index] = at;
    }
    line = openHoldLines_.back();
    openHoldLines_.pop_back();
}

bool BeatmapReader::ParseEvents(std::string_view line, const LineFields& f) {
    if (f.count < 2) return Fail(lineNumber_, "an event needs time,name: " + Quote(line));
    std::optional<int32_t> time = BeatmapNumber::ParseInt(f.Get(0));
    if (!time) return Fail(lineNumber_, "time " + Quote(f.Get(0)) + " is not a whole number of ms");
    EventData event;
    event.Time = *time;
    event.Name = std::string(f.Get(1));
    if (f.count >= 3) event.Parameters = std::string(f.Get(2));
    if (isHitEvent_ && isHitEvent_(event.Name)) {
        map_->hitEvents.push_back(std::move(event));
    } else {
        map_->events.push_back(std::move(event));
        ++map_->numEvents;
    }
    return true;
}

bool BeatmapReader::ParseTracks(std::string_view line, const LineFields& f) {
    if (f.count < 2) return Fail(lineNumber_, "a track run needs name,count: " + Quote(line));
    const std::string_view name = f.Get(0);
    if (name.empty()) return Fail(lineNumber_, "a track run needs a template name: " + Quote(line));
    if (LeavesTemplateFolder(name)) {
        return Fail(lineNumber_, "track name " + Quote(name) + " would leave the track template folder");
    }
    std::optional<int32_t> count = BeatmapNumber::ParseInt(f.Get(1));
    if (!count) return Fail(lineNumber_, "count " + Quote(f.Get(1)) + " is not a whole number");
    if (emptyRunLine_ != 0) {
        engine::Log::Warning("[Beatmap]line " + Number(emptyRunLine_) + ": track run " +
                             Quote(emptyRunName_) + " has no pieces; passed over");
        emptyRunLine_ = 0;
    }
    if (*count < 1) {
        emptyRunLine_ = lineNumber_;
        emptyRunName_ = std::string(name);
        return true;
    }
    map_->tracks.push_back(TrackData{std::string(name), *count});
    return true;
}

bool BeatmapReader::CheckComplete() {
    if (map_->beats.empty()) return Fail(0, "no tempo point in [Beats]");
    if (map_->hitObjects.empty()) return Fail(0, "no note in [Notes]");
    if (emptyRunLine_ != 0) {
        return Fail(emptyRunLine_,
                    "the last track run " + Quote(emptyRunName_) +
                        " has no pieces; the last run repeats without end and needs at least one");
    }
    if (map_->tracks.empty()) {
        if (tracksHeaderLine_ == 0) return Fail(0, "no [Tracks] section");
        return Fail(tracksHeaderLine_, "the [Tracks] section holds no track run");
    }
    return true;
}

bool BeatmapReader::Fail(int64_t line, std::string message) {
    errorLine_ = line;
    error_ = std::move(message);
    std::string text = "[Beatmap]";
    if (line > 0) text += "line " + Number(line) + ": ";
    text += error_;
    text += "; beatmap refused";
    engine::Log::Error(text);
    return false;
}

}  // namespace Music
