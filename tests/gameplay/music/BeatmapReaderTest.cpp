/*
 * Feeds small beatmap texts to BeatmapReader and checks the map it fills, the line and message of
 * a refusal, and what it logs. Most tests swap one section of a playable map through the With
 * helpers, read it with ReadText and judge a refusal with ExpectRefused. The expected line numbers
 * rest on the fixed layout that MapWith and the default sections produce, so adding a line to a
 * default shifts them. A refused read keeps what was read before the bad line, and several tests
 * count on that.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "gameplay/music/BeatmapReader.h"

namespace Music {
namespace {

// Handed to the reader as its test for hit events: a name it accepts goes to hitEvents, any other
// to the timed events. The comparison is exact, so case and blanks matter.
bool DriveHitEvent(std::string_view name) { return name == "checkpoint"; }

// Holds copies of all that a read reports, so it can be examined after the reader and the log
// capture are gone.
struct ReadOutcome {
    bool ok = false;
    Beatmap map;
    int64_t errorLine = 0;
    std::string error;
    std::vector<engine::LogCapture::Line> log;
};

ReadOutcome ReadText(std::string_view text) {
    // Made before the reader so that it sees each line logged during the read; the lines are
    // copied out before it goes out of scope.
    engine::LogCapture capture;
    ReadOutcome out;
    BeatmapReader reader(DriveHitEvent);
    out.ok = reader.Read(text, out.map);
    out.errorLine = reader.GetErrorLine();
    out.error = reader.GetError();
    out.log = capture.Lines();
    return out;
}

// A playable map around the part under test; the pieces stand on lines in this order.
std::string MapWith(std::string general, std::string beats, std::string notes, std::string events,
                    std::string tracks) {
    return "[General]\n" + general + "[Beats]\n" + beats + "[Notes]\n" + notes + "[Events]\n" + events +
           "[Tracks]\n" + tracks;
}
const std::string GENERAL = "Audio=song.wav\nLeadInTime=2000\nVersion=1\n";
const std::string BEATS = "0,120\n";
const std::string NOTES = "1500,point,1,0\n";
const std::string TRACKS = "RoadA,4\n";

// Each helper replaces one section and leaves the others valid, so a refusal can only come from
// the section under test.
std::string WithGeneral(const std::string& g) { return MapWith(g, BEATS, NOTES, "", TRACKS); }
std::string WithBeats(const std::string& b) { return MapWith(GENERAL, b, NOTES, "", TRACKS); }
std::string WithNotes(const std::string& n) { return MapWith(GENERAL, BEATS, n, "", TRACKS); }
std::string WithEvents(const std::string& e) { return MapWith(GENERAL, BEATS, NOTES, e, TRACKS); }
std::string WithTracks(const std::string& t) { return MapWith(GENERAL, BEATS, NOTES, "", t); }

// The refusal is one error line that names the line and says the beatmap was refused.
void ExpectRefused(const ReadOutcome& out, int64_t line, std::string_view fragment) {
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.errorLine, line) << out.error;
    EXPECT_NE(out.error.find(fragment), std::string::npos) << out.error;
    int errors = 0;
    for (const auto& l : out.log) {
        // Warnings may stand beside the refusal; only errors are counted, and there must be
        // exactly one.
        if (l.level != engine::LogLevel::Error) continue;
        ++errors;
        EXPECT_TRUE(l.text.starts_with("[Beatmap]")) << l.text;
        if (line > 0) {
            EXPECT_NE(l.text.find("line " + std::to_string(line) + ":"), std::string::npos) << l.text;
        }
        EXPECT_NE(l.text.find("beatmap refused"), std::string::npos) << l.text;
    }
    EXPECT_EQ(errors, 1);
}

TEST(BeatmapReader, ReadsTheEditorsText) {
    const char* text =
        "[General]\nAudio=song.wav\nLeadInTime=2000\nVersion=1\n"
        "[Beats]\n0,120\n"
        "[Notes]\n1500,point,1,0\n2000,line,0,1\n2500,line,1,1\n3000,line,2,1,end\n3500,obstacle,1,0\n"
        "[Events]\n8000,checkpoint\n9000,set_color,dusk\n12000,reset_color\n"
        "[Tracks]\nRoadA,4\nRoadB,2\nRoadA,1\n";
    ReadOutcome out = ReadText(text);
    ASSERT_TRUE(out.ok) << out.error;
    const Beatmap& m = out.map;
    EXPECT_EQ(m.leadInTime, 2000);
    ASSERT_EQ(m.beats.size(), 1u);
    EXPECT_EQ(m.beats[0].Time, 0);
    EXPECT_EQ(m.beats[0].BPM, 120.0);

    ASSERT_EQ(m.hitObjects.size(), 5u);
    const HitType kinds[] = {HitType::point, HitType::line, HitType::line, HitType::line, HitType::obstacle};
    const int32_t times[] = {1500, 2000, 2500, 3000, 3500};
    const float lanes[] = {1, 0, 1, 2, 1};
    const int32_t indices[] = {0, 1, 1, 1, 0};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(m.hitObjects[i].Type, kinds[i]) << i;
        EXPECT_EQ(m.hitObjects[i].Time, times[i]) << i;
        EXPECT_EQ(m.hitObjects[i].Lane, lanes[i]) << i;
        EXPECT_EQ(m.hitObjects[i].Index, indices[i]) << i;
        EXPECT_TRUE(m.hitObjects[i].IsActive()) << i;
    }
    EXPECT_EQ(m.hitObjects[3].Parameters, "end");
    EXPECT_EQ(m.hitObjects[0].Parameters, "");

    // The three events are split: the checkpoint goes to hitEvents and the two colour events to
    // events. numEvents counts the second list alone, hence 2 and not 3.
    ASSERT_EQ(m.hitEvents.size(), 1u);
    EXPECT_EQ(m.hitEvents[0].Name, "checkpoint");
    EXPECT_EQ(m.hitEvents[0].Time, 8000);
    EXPECT_FALSE(m.hitEvents[0].Parameters.has_value());
    ASSERT_EQ(m.events.size(), 2u);
    EXPECT_EQ(m.numEvents, 2);
    EXPECT_EQ(m.events[0].Name, "set_color");
    EXPECT_EQ(m.events[0].Parameters, std::optional<std::string>("dusk"));
    EXPECT_EQ(m.events[1].Name, "reset_color");
    EXPECT_FALSE(m.events[1].Parameters.has_value());

    // RoadA appears twice and stays two runs: equal names are not merged, and the order of the
    // text is kept.
    ASSERT_EQ(m.tracks.size(), 3u);
    EXPECT_EQ(m.tracks[0].Name, "RoadA");
    EXPECT_EQ(m.tracks[0].Count, 4);
    EXPECT_EQ(m.tracks[1].Name, "RoadB");
    EXPECT_EQ(m.tracks[2].Count, 1);
    EXPECT_TRUE(out.log.empty());
}

TEST(BeatmapReader, WithoutHitEventTestEveryEventIsTimed) {
    Beatmap m;
    // Built without a name test, so even "checkpoint" has nothing to mark it as a hit event and
    // lands among the timed ones.
    BeatmapReader reader;
    ASSERT_TRUE(reader.Read(WithEvents("8000,checkpoint\n"), m));
    EXPECT_TRUE(m.hitEvents.empty());
    ASSERT_EQ(m.events.size(), 1u);
    EXPECT_EQ(m.numEvents, 1);
}

TEST(BeatmapReader, LineEndsAndByteOrderMark) {
    // The last note ends in a text field on purpose: a carriage return left on the line would show
    // up in its Parameters.
    const std::string lf = WithNotes("1500,point,1,0\n2000,point,2,0,x\n");
    auto replaceAll = [](std::string s, std::string_view from, std::string_view to) {
        // The search goes on behind the inserted text. Turning "\n" into "\r\n" would otherwise
        // find the new "\n" again and never end.
        for (size_t p = 0; (p = s.find(from, p)) != std::string::npos; p += to.size())
            s.replace(p, from.size(), to);
        return s;
    };
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"LF", lf},
        {"CR LF", replaceAll(lf, "\n", "\r\n")},
        {"lone CR", replaceAll(lf, "\n", "\r")},
        {"byte-order mark", "\xEF\xBB\xBF" + lf},
        {"no final line end", lf.substr(0, lf.size() - 1)},
        {"blank and comment lines", replaceAll(lf, "[Notes]\n", "[Notes]\n\n   \t\n// 1,point,x\n")},
    };
    for (const auto& c : cases) {
        ReadOutcome out = ReadText(c.text);
        ASSERT_TRUE(out.ok) << c.name << ": " << out.error;
        ASSERT_EQ(out.map.hitObjects.size(), 2u) << c.name;
        EXPECT_EQ(out.map.hitObjects[1].Parameters, "x") << c.name;  // no CR left in the last field
        EXPECT_EQ(out.map.tracks.back().Name, "RoadA") << c.name;
        EXPECT_EQ(out.map.tracks.back().Count, 4) << c.name;
    }
    // Lines are counted the same way for every line end: the bad note is on line 9.
    const std::string bad = WithNotes("1500,point,1,0\nbad\n");
    for (std::string_view end : {"\n", "\r\n", "\r"}) {
        ReadOutcome out = ReadText(replaceAll(bad, "\n", end));
        ExpectRefused(out, 9, "a note needs");
    }
}

TEST(BeatmapReader, SectionHeaders) {
    struct Case {
        const char* name;
        std::string text;
        bool ok;
        // The number of notes in the map even after a refusal, which shows in which section the
        // reader stood when it stopped.
        size_t notes;
    } cases[] = {
        {"lower case", "[beats]\n0,120\n[notes]\n1,point,0,0\n[TRACKS]\nA,1\n", true, 1},
        {"trailing blanks", "[Beats]  \t\n0,120\n[Notes] \n1,point,0,0\n[Tracks]\nA,1\n", true, 1},
        {"leading blank is a record", "[Beats]\n0,120\n [Notes]\n1,point,0,0\n[Tracks]\nA,1\n", false, 0},
        {"unknown header keeps the section",
         "[Beats]\n0,120\n[Notes]\n1,point,0,0\n[Extra]\n2,point,1,0\n[None]\n3,point,2,0\n[Tracks]\nA,1\n",
         true, 3},
        {"lines before the first header are ignored",
         "junk,,,\nLeadInTime=x\n[Beats]\n0,120\n[Notes]\n1,point,0,0\n"
         "[Tracks]\nA,1\n",
         true, 1},
        {"comment only at line start", "[Beats]\n0,120\n[Notes]\n1,point,0,0\n //x\n[Tracks]\nA,1\n", false,
         1},
        {"blanks inside the brackets name nothing", "[Beats]\n0,120\n[Notes]\n1,point,0,0\n[ Tracks]\nA,1\n",
         false, 1},
    };
    // "[ Tracks]" shows how the note count helps: the header is unknown, so the reader stays in
    // the notes, and "A,1" is then refused as a bad note after one good one. In the same way "
    // [Notes]" is taken for a bad tempo line, before any note is read.
    for (const auto& c : cases) {
        ReadOutcome out = ReadText(c.text);
        EXPECT_EQ(out.ok, c.ok) << c.name << ": " << out.error;
        EXPECT_EQ(out.map.hitObjects.size(), c.notes) << c.name;
    }
    EXPECT_EQ(BeatmapReader::GetCurrentSection("eVeNtS"), DataSection::Events);
    // "None" gives the same answer as an unknown name, so a [None] header cannot switch the
    // current section off. A number is no section name either.
    EXPECT_EQ(BeatmapReader::GetCurrentSection("None"), DataSection::None);
    EXPECT_EQ(BeatmapReader::GetCurrentSection("3"), DataSection::None);
    EXPECT_EQ(BeatmapReader::GetCurrentSection(""), DataSection::None);
}

TEST(BeatmapReader, LeadIn) {
    struct Case {
        std::string general;
        bool ok;
        // Stays 0 when the key is missing or its value is refused. Where the key is repeated the
        // last one counts: 100 and then +700 gives 700.
        int32_t leadIn;
    } cases[] = {
        {"LeadInTime = 1500\n", true, 1500},
        {"leadintime=1500\n", true, 0},  // the key is case-sensitive; other keys are ignored
        {"LeadInTime=100\nLeadInTime=+700\n", true, 700},
        {"Audio=a=b.wav\n", true, 0},
        {"LeadInTime=-1000\n", true, -1000},  // the song starts with the level
        {"LeadInTime=60000\n", true, 60000},  // a minute's wait, the longest
        {"LeadInTime=\n", false, 0},
        {"LeadInTime=1.5\n", false, 0},
        {"LeadInTime=2147483648\n", false, 0},
        {"Version 1\n", false, 0},
    };
    for (const auto& c : cases) {
        ReadOutcome out = ReadText(WithGeneral(c.general));
        EXPECT_EQ(out.ok, c.ok) << c.general << out.error;
        EXPECT_EQ(out.map.leadInTime, c.leadIn) << c.general;
    }
}

TEST(BeatmapReader, RefusesLeadInBeforeTheLevel) {
    ReadOutcome out = ReadText(WithGeneral("LeadInTime=500\nLeadInTime=-1001\n"));
    ExpectRefused(out, 3, "below -1000");
    EXPECT_EQ(out.map.leadInTime, 500);
}

TEST(BeatmapReader, RefusesLeadInOverAMinute) {
    // One minute is still allowed, as the LeadIn table shows; 61000 lies above it, and the message
    // must quote both the value and the bound.
    ReadOutcome out = ReadText(WithGeneral("LeadInTime=500\nLeadInTime=61000\n"));
    ExpectRefused(out, 3, "LeadInTime 61000 ms is above 60000");
    EXPECT_EQ(out.map.leadInTime, 500);
}

TEST(BeatmapReader, Tempo) {
    struct Case {
        const char* bpm;
        bool ok;
    } cases[] = {
        {"120", true},    {"127.5", true}, {" 90 ", true}, {"+60", true},    {"1", true},
        {"10000", true},  {"0", false},    {"-0", false},  {"-120", false},  {"0.5", false},
        {"inf", false},   {"-inf", false}, {"nan", false}, {"1e308", false}, {"1e400", false},
        {"10001", false}, {"", false},     {"12O", false}, {"1,5", true},  // the 5 is a dropped third field
    };
    for (const auto& c : cases) {
        ReadOutcome out = ReadText(WithBeats(std::string("0,") + c.bpm + "\n"));
        EXPECT_EQ(out.ok, c.ok) << "bpm " << c.bpm;
        if (!c.ok) ExpectRefused(out, 6, "tempo");
    }
    // The points read before the bad one stay.
    ReadOutcome out = ReadText(WithBeats("0,120\n1000,0\n"));
    ExpectRefused(out, 7, "outside 1 to 10000");
    EXPECT_EQ(out.map.beats.size(), 1u);
}

TEST(BeatmapReader, NoteFields) {
    struct Case {
        const char* line;
        int32_t time;
        HitType type;
        float lane;
        int32_t index;
        // Unlike the numbers, this field keeps its blanks, as " a b " shows. What follows the next
        // comma is dropped, and a missing field reads as an empty string.
        const char* parameters;
    } cases[] = {
        {"1500,point,1.5,0", 1500, HitType::point, 1.5f, 0, ""},
        {" +1500 ,line, 2 , -3 ,end", 1500, HitType::line, 2, -3, "end"},
        {"1,obstacle,0,0, a b ,dropped", 1, HitType::obstacle, 0, 0, " a b "},
        {"-5,point,.5,2147483647,", -5, HitType::point, 0.5f, 2147483647, ""},
    };
    for (const auto& c : cases) {
        ReadOutcome out = ReadText(WithNotes(std::string(c.line) + "\n"));
        ASSERT_TRUE(out.ok) << c.line << ": " << out.error;
        const HitObject& n = out.map.hitObjects.at(0);
        EXPECT_EQ(n.Time, c.time) << c.line;
        EXPECT_EQ(n.Type, c.type) << c.line;
        EXPECT_EQ(n.Lane, c.lane) << c.line;
        EXPECT_EQ(n.Index, c.index) << c.line;
        EXPECT_EQ(n.Parameters, c.parameters) << c.line;
    }
    for (const char* bad :
         {"1500,Point,1,0", "1500, point,1,0", "1500,point,1", "1500.0,point,1,0", "2147483648,point,1,0",
          "1500,point,nan,0", "1500,point,1e39,0", "1500,point,1,0x1", "1500,point,1,+-1", "1500,point,,0"}) {
        ReadOutcome out = ReadText(WithNotes(std::string(bad) + "\n"));
        ExpectRefused(out, 8, "");
        EXPECT_TRUE(out.map.hitObjects.empty()) << bad;
    }
}

// Note lines as the editor writes them take a quicker way through the reader than lines with
// blanks; a trailing blank (dropped before the fields are split) sends a line the general way,
// which must read it alike.
TEST(BeatmapReader, EditorNoteLinesReadAsAnyOther) {
    // The list mixes good and bad lines, such as a time too large for 32 bits, an unknown type and
    // a missing index, because both ways must also refuse alike.
    for (const char* line :
         {"1500,point,1,0", "1500,line,1.5,2,end", "1500,obstacle,12.5,0,end 0.5", "0001500,point,0,0",
          "123456789,point,1,0", "1234567890,point,1,0", "21474836470,point,1,0", "1500,point,99.9,999999999",
          "1500,point,1,0,", "1500,point,1,0,a,b", "1500,point,123,0", "1500,point,1.25,0", "1500,point,1.,0",
          "1500,point,1,", "1500,points,1,0", "1500,line,0,7,weekend", "1500,point,1,0\t,x"}) {
        SCOPED_TRACE(line);
        const ReadOutcome quick = ReadText(WithNotes(std::string(line) + "\n"));
        // Same line plus one trailing blank. Nothing else differs, so any difference in the
        // outcome comes from the way the line was read.
        const ReadOutcome general = ReadText(WithNotes(std::string(line) + " \n"));
        EXPECT_EQ(quick.ok, general.ok);
        EXPECT_EQ(quick.errorLine, general.errorLine);
        EXPECT_EQ(quick.error, general.error);
        // Fatal on purpose: the loop below indexes both lists with the size of the first.
        ASSERT_EQ(quick.map.hitObjects.size(), general.map.hitObjects.size());
        for (size_t i = 0; i < quick.map.hitObjects.size(); ++i) {
            const HitObject& a = quick.map.hitObjects[i];
            const HitObject& b = general.map.hitObjects[i];
            EXPECT_EQ(a.Time, b.Time);
            EXPECT_EQ(a.Type, b.Type);
            EXPECT_EQ(a.Lane, b.Lane);
            EXPECT_EQ(a.Index, b.Index);
            EXPECT_EQ(a.Parameters, b.Parameters);
        }
    }
    // A line that ends the text, and one that ends in CR LF.
    for (const char* tail : {"1500,point,2,1", "1500,point,2,1\r\n"}) {
        // The notes section is left empty in its usual place and opened again after the tracks, so
        // that the note is the very last thing in the text. A section may thus appear twice.
        const ReadOutcome out = ReadText(MapWith(GENERAL, BEATS, "", "", TRACKS) + "[Notes]\n" + tail);
        ASSERT_TRUE(out.ok) << out.error;
        ASSERT_EQ(out.map.hitObjects.size(), 1u);
        EXPECT_EQ(out.map.hitObjects[0].Time, 1500);
        EXPECT_EQ(out.map.hitObjects[0].Lane, 2.0f);
        EXPECT_EQ(out.map.hitObjects[0].Index, 1);
    }
}

TEST(BeatmapReader, Events) {
    ReadOutcome out =
        ReadText(WithEvents("100, checkpoint\n200,checkpoint,\n300,Checkpoint,a,b\n400,checkpoint\n"));
    ASSERT_TRUE(out.ok) << out.error;
    // Names are taken as they stand: only the exact name is the hit event.
    ASSERT_EQ(out.map.hitEvents.size(), 2u);
    // The event at 200 ends in a comma and so has an empty parameter, while the one at 400 has no
    // third field and so has none. The two must stay distinct.
    EXPECT_EQ(out.map.hitEvents[0].Time, 200);
    EXPECT_EQ(out.map.hitEvents[0].Parameters, std::optional<std::string>(""));
    EXPECT_FALSE(out.map.hitEvents[1].Parameters.has_value());
    ASSERT_EQ(out.map.events.size(), 2u);
    EXPECT_EQ(out.map.numEvents, 2);
    // The blank before the name is kept, so this is not the hit event, and neither is the
    // capitalised name after it.
    EXPECT_EQ(out.map.events[0].Name, " checkpoint");
    EXPECT_EQ(out.map.events[1].Parameters, std::optional<std::string>("a"));

    ExpectRefused(ReadText(WithEvents("8000\n")), 10, "an event needs");
    ExpectRefused(ReadText(WithEvents("soon,checkpoint\n")), 10, "time");
}

TEST(BeatmapReader, RefusesTrackNamesOutsideTheTemplateFolder) {
    for (const char* name : {"..", ".", "../Car", "Desert/RoadA", "/RoadA", "Road\\A", ""}) {
        ReadOutcome out = ReadText(WithTracks(std::string("RoadA,2\n") + name + ",1\n"));
        ExpectRefused(out, 12, "");
        EXPECT_EQ(out.map.tracks.size(), 1u) << name;
    }
    // The length 9 is given because the name contains a zero byte: built from the pointer alone,
    // the string would end after "Road".
    ExpectRefused(ReadText(WithTracks(std::string("Road\0A,1\n", 9))), 11, "would leave");
    // Dots inside a name lead nowhere.
    EXPECT_TRUE(ReadText(WithTracks("Road..A,1\n")).ok);
}

TEST(BeatmapReader, TrackRunCounts) {
    struct Case {
        const char* name;
        std::string tracks;
        bool ok;
        int64_t errorLine;
        // Runs kept in the map. Empty runs are not among them, whether they were passed over or
        // caused the refusal.
        size_t runs;
        int warnings;
    } cases[] = {
        {"last run empty", "RoadA,3\nRoadB,0\n", false, 12, 1, 0},
        {"last run negative", "RoadA,3\nRoadB,-2\n", false, 12, 1, 0},
        {"only run empty", "RoadA,0\n", false, 11, 0, 0},
        {"several empty at the end", "RoadA,3\nRoadB,0\nRoadC,0\n", false, 13, 1, 1},
        {"empty run in the middle is passed over", "RoadA,3\nRoadB,0\nRoadC,2\n", true, 0, 2, 1},
        {"count not a number", "RoadA,many\n", false, 11, 0, 0},
        {"count missing", "RoadA\n", false, 11, 0, 0},
        {"empty section", "", false, 10, 0, 0},
        {"section of comments only", "// RoadA,1\n\n", false, 10, 0, 0},
    };
    for (const auto& c : cases) {
        ReadOutcome out = ReadText(WithTracks(c.tracks));
        EXPECT_EQ(out.ok, c.ok) << c.name;
        if (!c.ok) ExpectRefused(out, c.errorLine, "");
        EXPECT_EQ(out.map.tracks.size(), c.runs) << c.name;
        int warnings = 0;
        for (const auto& l : out.log) {
            if (l.level != engine::LogLevel::Warning) continue;
            ++warnings;
            EXPECT_NE(l.text.find("[Beatmap]line 12:"), std::string::npos) << l.text;
        }
        EXPECT_EQ(warnings, c.warnings) << c.name;
    }
}

TEST(BeatmapReader, RefusesMapsTheLevelCannotStart) {
    ReadOutcome noTracks = ReadText("[Beats]\n0,120\n[Notes]\n1,point,0,0\n");
    ExpectRefused(noTracks, 0, "no [Tracks] section");
    ExpectRefused(ReadText(MapWith(GENERAL, "", NOTES, "", TRACKS)), 0, "no tempo point");
    ExpectRefused(ReadText(MapWith(GENERAL, BEATS, "", "", TRACKS)), 0, "no note");
    // An empty text lacks tempo, notes and tracks alike; the message shows that the tempo is
    // checked first. A lone byte-order mark counts as empty text.
    ExpectRefused(ReadText(""), 0, "no tempo point");
    ExpectRefused(ReadText("\xEF\xBB\xBF"), 0, "no tempo point");
}

TEST(BeatmapReader, HoldLineGaps) {
    // Taken from the reader's own constant so that the rows stay on either side of the bound if it
    // changes. Adding "000" to such a text makes the time a thousand times later.
    const std::string far = std::to_string(BeatmapReader::MAX_HOLD_LINE_GAP_MS);
    const std::string tooFar = std::to_string(BeatmapReader::MAX_HOLD_LINE_GAP_MS + 1);
    struct Case {
        const char* name;
        std::string notes;  // the first note stands on line 8
        int64_t errorLine;  // 0: accepted
    } cases[] = {
        {"gap at the bound", "0,line,0,1\n" + far + ",line,1,1,end\n", 0},
        {"gap over the bound", "0,line,0,1\n" + tooFar + ",line,1,1,end\n", 9},
        {"backwards gap over the bound", tooFar + ",line,0,1\n0,line,1,1\n", 9},
        {"gap far into the 32-bit range", "-2147483648,line,0,1\n2147483647,line,1,1,end\n", 9},
        {"a closed line lets its index start again far later",
         "0,line,0,1\n1000,line,1,1,end\n" + tooFar + "000,line,1,1\n", 0},
        {"end inside a longer word closes the line",
         "0,line,0,1\n1000,line,1,1,weekend\n" + tooFar + "000,line,1,1\n", 0},
        {"the first note's end does not close the line", "0,line,0,1,end\n" + tooFar + ",line,1,1\n", 9},
        {"other indices and kinds in between are passed over",
         "0,line,0,1\n100000,line,0,2\n100000,point,0,1\n1000,line,1,1\n2000,line,2,1,end\n", 0},
        {"the gap is measured from the latest note of the line",
         "0,line,0,1\n20000,line,0,2\n25000,line,1,1\n" +
             std::to_string(25000 + BeatmapReader::MAX_HOLD_LINE_GAP_MS + 1) + ",line,1,1\n",
         11},
        {"lane step at the bound", "0,line,0,1\n100,line,16,1\n", 0},
        {"lane step over the bound", "0,line,0,1\n100,line,16.5,1\n", 9},
        {"huge lane jump", "0,line,-3e38,1\n100,line,3e38,1\n", 9},
        {"points far apart are no hold line", "0,point,0,1\n2000000000,point,1000,1\n", 0},
    };
    // The gap is a distance in either direction, taken from the previous note of the same index.
    // The row spanning the 32-bit range needs wider arithmetic: its difference is 4294967295,
    // which would wrap to -1 in 32 bits and pass as a tiny gap.
    for (const auto& c : cases) {
        ReadOutcome out = ReadText(WithNotes(c.notes));
        EXPECT_EQ(out.ok, c.errorLine == 0) << c.name << ": " << out.error;
        if (c.errorLine != 0) ExpectRefused(out, c.errorLine, "hold line");
    }
}

// Many hold lines open at once, closed in a scrambled order while others open: each closed line
// may start again anywhere, and the one left open still measures its gaps from its own note. Few
// lines and many (past what the reader searches in a plain list) alike.
TEST(BeatmapReader, ManyOpenHoldLines) {
    const int64_t gap = BeatmapReader::MAX_HOLD_LINE_GAP_MS;
    const std::string tooFar = std::to_string(gap + 1);
    for (int lines : {5, 40}) {
        SCOPED_TRACE(lines);
        const int keptOpen = lines;  // the last opened: closing others moves it in the list
        std::vector<int> closing;
        // Takes indices from both ends in turn, so five lines close in the order 5, 1, 4, 2, 3.
        // The check for lo != hi keeps the middle one from being closed twice.
        for (int lo = 1, hi = lines; lo <= hi; ++lo, --hi) {
            closing.push_back(hi);
            if (lo != hi) closing.push_back(lo);
        }
        std::string open, close, churn;
        for (int i = 1; i <= lines; ++i) open += "0,line,0," + std::to_string(i) + "\n";
        for (int i : closing) {
            close += "1000,line,1," + std::to_string(i) + ",end\n";
            // The line kept open gets no end here, so its latest note remains the one at time 0.
            if (i == keptOpen) continue;
            // Closed, and a new line opened in its room, near enough to the late note below.
            churn += "1000,line,1," + std::to_string(i) + ",end\n";
            // The replacement has an index of its own, 100 + i, so it cannot be taken for any of
            // the original lines, and it stays open while the late note is read.
            churn += std::to_string(gap + 9000) + ",line,1," + std::to_string(100 + i) + "\n";
        }
        std::string reopen;
        // Each index returns about a thousand times the allowed gap later. That is accepted only
        // if every one of the lines was really closed, so a single one left open would refuse the
        // map.
        for (int i = lines; i >= 1; --i) reopen += tooFar + "000,line,1," + std::to_string(i) + "\n";
        ReadOutcome ok = ReadText(WithNotes(open + close + reopen));
        EXPECT_TRUE(ok.ok) << ok.error;
        // The first note stands on line 8; the late note of the line left open comes last.
        ReadOutcome refused =
            ReadText(WithNotes(open + churn + tooFar + ",line,1," + std::to_string(keptOpen) + "\n"));
        // The late note follows the opening notes and two churn notes for each closed line. With 5
        // lines that is 8 + 5 + 2 * 4 = 21. It comes one millisecond too late after the kept
        // line's note at time 0.
        ExpectRefused(refused, 8 + lines + 2 * (lines - 1), "hold line");
    }
}

TEST(BeatmapReader, ReadsBothDemoFixtures) {
    for (const char* file : {"demo_song_1.txt", "demo_song_2.txt"}) {
        std::string path = std::string(DG_TEST_FIXTURES) + "/beatmap/" + file;
        // Opened in binary mode so that the reader gets the line ends exactly as they are stored.
        std::FILE* f = std::fopen(path.c_str(), "rb");
        ASSERT_NE(f, nullptr) << path;
        std::string text;
        char buf[4096];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
        std::fclose(f);

        ReadOutcome out = ReadText(text);
        ASSERT_TRUE(out.ok) << file << ": " << out.error;
        const Beatmap& m = out.map;
        EXPECT_GE(m.hitObjects.size(), 200u) << file;
        int kinds[3] = {};
        for (size_t i = 0; i < m.hitObjects.size(); ++i) {
            // The type serves directly as an index, so the array needs a slot for each HitType
            // value.
            ++kinds[static_cast<int>(m.hitObjects[i].Type)];
            if (i > 0) {
                // The order is a property asked of the fixtures. The reader itself accepts notes
                // out of order, as the hold line table shows.
                EXPECT_LE(m.hitObjects[i - 1].Time, m.hitObjects[i].Time) << file << " note " << i;
            }
        }
        EXPECT_GT(kinds[0], 0) << file;
        EXPECT_GT(kinds[1], 1) << file;
        EXPECT_GT(kinds[2], 0) << file;
        EXPECT_FALSE(m.hitEvents.empty()) << file;
        bool hasSetColor = false;
        // A set_color without a parameter does not count, since it would name no colour.
        for (const auto& e : m.events) hasSetColor |= e.Name == "set_color" && e.Parameters.has_value();
        EXPECT_TRUE(hasSetColor) << file;
        EXPECT_GE(m.tracks.size(), 3u) << file;
        // The fixtures must read without warnings too, for instance without an empty track run.
        EXPECT_TRUE(out.log.empty()) << file;
    }
}

}  // namespace
}  // namespace Music
