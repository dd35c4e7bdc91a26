// Writing the editor's level as beatmap text and reading it back, by the editor and by the game.
#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <memory>
#include <string>
#include <vector>

#include "editor/data/LevelEditorData.h"
#include "gameplay/music/BeatmapReader.h"

namespace LevelEditor {
namespace {

// Checks the beatmap text that LevelEditorData writes from two sides: its own Deserialize must
// bring back the same fields, and Music::BeatmapReader must accept the text and sort it into its
// own structure. Note, Event and SampleLevel build the input, while GameRead runs the game's
// reader and prints its error and the text when it refuses. Further tests pin exact record lines,
// number formatting, separators inside text fields, section headers, line endings and what is left
// after a refused line. The tests share no data, but one swaps the process-wide locale and has to
// put it back.
std::shared_ptr<LevelEditorNoteData> Note(int32_t time, std::string name, float lane, int32_t index = 0,
                                          std::string parameters = "") {
    auto note = std::make_shared<LevelEditorNoteData>();
    note->Time = time;
    note->Name = std::move(name);
    note->Lane = lane;
    note->Index = index;
    note->Parameters = std::move(parameters);
    return note;
}

// An empty parameter string means the event has none: it is written without a third field
// ("8000,checkpoint"), which the game reads as nullopt and the editor as an empty string.
std::shared_ptr<LevelEditorEventData> Event(int32_t time, std::string name, std::string parameters = "") {
    auto event = std::make_shared<LevelEditorEventData>();
    event->Time = time;
    event->Name = std::move(name);
    event->Parameters = std::move(parameters);
    return event;
}

// A level with every kind of record, a fractional tempo and lane, and records out of time order
// (the file keeps list order).
LevelEditorData SampleLevel() {
    LevelEditorData data;
    // The comma has to survive here. Audio is a key=value line that is not split into fields, so
    // the path comes back unchanged, whereas a comma in a record's text field is written as a
    // blank.
    data.SongPath = "songs/my song, live.wav";
    // 133.33333f is the hard value: six significant digits (133.333) would read back as a
    // different float.
    data.Beats = {{0, 120.0f}, {8000, 127.5f}, {20000, 133.33333f}};
    data.Notes = {Note(1500, "point", 1),          Note(2000, "line", 0, 1),  Note(2500, "line", 1.5f, 1),
                  Note(3000, "line", 2, 1, "end"), Note(3500, "obstacle", 1), Note(1200, "point", 0, 3),
                  Note(-250, "point", 2, 0, "x y")};
    data.Events = {Event(8000, "checkpoint"), Event(9000, "set_color", "dusk"), Event(12000, "reset_color"),
                   Event(4000, "checkpoint")};
    // RoadA appears twice on purpose. Runs of one name are separate entries, so a reader that
    // merged them would return two tracks instead of three.
    data.Tracks = {{"RoadA", 4}, {"RoadB", 2}, {"RoadA", 1}};
    return data;
}

// A failed read is recorded with EXPECT, so the caller still gets the map and goes on. Callers
// therefore assert a list's size, or use at(), before they index into it.
Music::Beatmap GameRead(const std::string& text) {
    // The predicate picks the event names that go to hitEvents; other names end up in events.
    Music::BeatmapReader reader([](std::string_view name) { return name == "checkpoint"; });
    Music::Beatmap map;
    EXPECT_TRUE(reader.Read(text, map)) << reader.GetError() << "\n" << text;
    return map;
}

// Any name other than "line" and "obstacle" maps to point, so this only suits names the game
// knows. The game refuses an unknown kind such as "Point" instead of falling back.
Music::HitType KindOf(const std::string& name) {
    if (name == "line") return Music::HitType::line;
    if (name == "obstacle") return Music::HitType::obstacle;
    return Music::HitType::point;
}

TEST(LevelEditorBeatmapTest, TheGameReadsWhatTheEditorWrites) {
    const LevelEditorData data = SampleLevel();
    const Music::Beatmap map = GameRead(data.Serialize());

    // Nothing in the sample sets a lead-in; the 2000 comes from the writer.
    EXPECT_EQ(map.leadInTime, 2000);
    ASSERT_EQ(map.beats.size(), data.Beats.size());
    for (size_t i = 0; i < map.beats.size(); ++i) {
        EXPECT_EQ(map.beats[i].Time, data.Beats[i].Time);
        // The game keeps a double; it must come back to the very float the editor held.
        EXPECT_EQ(static_cast<float>(map.beats[i].BPM), data.Beats[i].BeatPerMinute) << i;
    }
    ASSERT_EQ(map.hitObjects.size(), data.Notes.size());
    for (size_t i = 0; i < map.hitObjects.size(); ++i) {
        const Music::HitObject& got = map.hitObjects[i];
        const LevelEditorNoteData& want = *data.Notes[i];
        EXPECT_EQ(got.Time, want.Time) << i;
        EXPECT_EQ(got.Type, KindOf(want.Name)) << i;
        EXPECT_EQ(got.Lane, want.Lane) << i;
        EXPECT_EQ(got.Index, want.Index) << i;
        EXPECT_EQ(got.Parameters, want.Parameters) << i;
    }
    // Checkpoints go to the hit events, the rest to the timed events, each in file order.
    ASSERT_EQ(map.hitEvents.size(), 2u);
    EXPECT_EQ(map.hitEvents[0].Time, 8000);
    EXPECT_EQ(map.hitEvents[1].Time, 4000);
    // A missing third field must stay distinct from an empty one, hence optional rather than an
    // empty string.
    EXPECT_FALSE(map.hitEvents[0].Parameters.has_value());
    ASSERT_EQ(map.events.size(), 2u);
    EXPECT_EQ(map.events[0].Name, "set_color");
    EXPECT_EQ(map.events[0].Parameters, std::optional<std::string>("dusk"));
    EXPECT_EQ(map.events[1].Name, "reset_color");
    EXPECT_FALSE(map.events[1].Parameters.has_value());
    ASSERT_EQ(map.tracks.size(), data.Tracks.size());
    for (size_t i = 0; i < map.tracks.size(); ++i) {
        EXPECT_EQ(map.tracks[i].Name, data.Tracks[i].Name);
        EXPECT_EQ(map.tracks[i].Count, data.Tracks[i].Count);
    }
}

TEST(LevelEditorBeatmapTest, TheEditorReadsBackWhatItWrites) {
    const LevelEditorData data = SampleLevel();
    const std::string text = data.Serialize();
    LevelEditorData back;
    std::string error;
    ASSERT_TRUE(back.Deserialize(text, &error)) << error;
    EXPECT_EQ(back.SongPath, data.SongPath);
    ASSERT_EQ(back.Beats.size(), data.Beats.size());
    for (size_t i = 0; i < back.Beats.size(); ++i) {
        EXPECT_EQ(back.Beats[i].Time, data.Beats[i].Time);
        EXPECT_EQ(back.Beats[i].BeatPerMinute, data.Beats[i].BeatPerMinute);
    }
    ASSERT_EQ(back.Notes.size(), data.Notes.size());
    for (size_t i = 0; i < back.Notes.size(); ++i) {
        EXPECT_EQ(back.Notes[i]->Time, data.Notes[i]->Time);
        EXPECT_EQ(back.Notes[i]->Name, data.Notes[i]->Name);
        EXPECT_EQ(back.Notes[i]->Lane, data.Notes[i]->Lane);
        EXPECT_EQ(back.Notes[i]->Index, data.Notes[i]->Index);
        EXPECT_EQ(back.Notes[i]->Parameters, data.Notes[i]->Parameters);
    }
    ASSERT_EQ(back.Events.size(), data.Events.size());
    for (size_t i = 0; i < back.Events.size(); ++i) {
        EXPECT_EQ(back.Events[i]->Time, data.Events[i]->Time);
        EXPECT_EQ(back.Events[i]->Name, data.Events[i]->Name);
        EXPECT_EQ(back.Events[i]->Parameters, data.Events[i]->Parameters);
    }
    ASSERT_EQ(back.Tracks.size(), data.Tracks.size());
    // Track names and counts are compared only here, through the text; the check above covers just
    // their number. It also shows that a second save changes nothing.
    EXPECT_EQ(back.Serialize(), text);
}

TEST(LevelEditorBeatmapTest, AnEmptyLevelIsTheEightHeaderLines) {
    // Section headers are written even when no records follow them.
    EXPECT_EQ(LevelEditorData().Serialize(),
              "[General]\nAudio=\nLeadInTime=2000\nVersion=1\n[Beats]\n[Notes]\n[Events]\n[Tracks]\n");
}

TEST(LevelEditorBeatmapTest, RecordLines) {
    struct Case {
        std::shared_ptr<LevelEditorNoteData> note;
        const char* line;
    };
    const Case cases[] = {
        {Note(1500, "line", 1, 2, "end"), "1500,line,1,2,end\n"},
        {Note(1500, "point", 0), "1500,point,0,0\n"},
        {Note(-40, "obstacle", 2.5f, -1), "-40,obstacle,2.5,-1\n"},
        {Note(0, "Custom Kind", 0.25f, 0, "a b"), "0,Custom Kind,0.25,0,a b\n"},
    };
    for (const Case& c : cases) {
        // Serialize appends to the string it is given, so each case starts with a fresh one. The
        // beats and events below rely on the same appending to collect several records in one
        // string.
        std::string line;
        c.note->Serialize(line);
        EXPECT_EQ(line, c.line);
    }
    std::string beats;
    LevelEditorBeatData{0, 120.0f}.Serialize(beats);
    LevelEditorBeatData{250, 127.5f}.Serialize(beats);
    LevelEditorBeatData{9, 2.0f}.Serialize(beats);
    EXPECT_EQ(beats, "0,120\n250,127.5\n9,2\n");
    std::string events;
    Event(8000, "checkpoint")->Serialize(events);
    Event(9000, "set_color", "dusk")->Serialize(events);
    EXPECT_EQ(events, "8000,checkpoint\n9000,set_color,dusk\n");
    std::string tracks;
    LevelEditorSegmentData{"RoadA", 4}.Serialize(tracks);
    EXPECT_EQ(tracks, "RoadA,4\n");
}

// A comma in a text field would start a further field (shifting lane and index, so the file no
// longer reads) and a line break a further record; both are written as blanks.
TEST(LevelEditorBeatmapTest, SeparatorsInsideTextFieldsCannotBreakTheFile) {
    LevelEditorData data;
    // If the line break were kept, the rest of the path would become a LeadInTime line of its own.
    data.SongPath = "a\nLeadInTime=-99999";
    data.Beats = {{0, 120.0f}};
    data.Notes = {Note(500, "point", 1, 0, "end,x\n[Tracks]")};
    // Each separator character becomes one blank, so "\r\n" turns into two: "du\r\nsk" is read
    // back as "du  sk".
    data.Events = {Event(600, "set,color", "du\r\nsk")};
    data.Tracks = {{"Road,A", 1}};
    const std::string text = data.Serialize();
    const Music::Beatmap map = GameRead(text);
    EXPECT_EQ(map.leadInTime, 2000);
    ASSERT_EQ(map.hitObjects.size(), 1u);
    EXPECT_EQ(map.hitObjects[0].Parameters, "end x [Tracks]");
    ASSERT_EQ(map.events.size(), 1u);
    EXPECT_EQ(map.events[0].Name, "set color");
    EXPECT_EQ(map.events[0].Parameters, std::optional<std::string>("du  sk"));
    ASSERT_EQ(map.tracks.size(), 1u);
    EXPECT_EQ(map.tracks[0].Name, "Road A");
    LevelEditorData back;
    ASSERT_TRUE(back.Deserialize(text));
    EXPECT_EQ(back.SongPath, "a LeadInTime=-99999");
}

TEST(LevelEditorBeatmapTest, FloatsAreShortAndReadBackExactly) {
    struct Case {
        float value;
        const char* text;  // null: only the exact read-back is checked
    };
    // 0.1f must not be written with the digits it gains when widened to double (0.100000001...).
    // The last value lies so close to 0.1f that six significant digits would print both as 0.1, so
    // only a longer text can tell them apart.
    const Case cases[] = {{120.0f, "120"}, {127.5f, "127.5"}, {2.0f, "2"},           {-0.5f, "-0.5"},
                          {0.1f, "0.1"},   {1.5f, "1.5"},     {133.33333f, nullptr}, {0.1f + 1e-7f, nullptr}};
    for (const Case& c : cases) {
        LevelEditorData data;
        data.Beats = {{0, 120.0f}};
        data.Notes = {Note(0, "point", c.value)};
        std::string line;
        data.Notes[0]->Serialize(line);
        if (c.text) {
            EXPECT_EQ(line, "0,point," + std::string(c.text) + ",0\n");
        }
        // The read-back goes through a whole level, so the lane is compared after the full write
        // and parse, with exact equality and no tolerance.
        LevelEditorData back;
        ASSERT_TRUE(back.Deserialize(data.Serialize()));
        ASSERT_EQ(back.Notes.size(), 1u);
        EXPECT_EQ(back.Notes[0]->Lane, c.value) << line;
    }
}

// Changes only the decimal point of the classic locale, enough to turn 127.5 into "127,5" in any
// output that follows the global locale.
struct CommaDecimals : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST(LevelEditorBeatmapTest, TheGlobalLocaleChangesNothing) {
    // The new locale owns the facet and deletes it, so there is no matching delete here.
    std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
    LevelEditorData data;
    data.Beats = {{0, 127.5f}};
    data.Notes = {Note(1500, "point", 1.5f)};
    const std::string text = data.Serialize();
    LevelEditorData back;
    // A parse that followed the locale would stop at the point and read 97 instead of 97.25. The
    // result is kept in a variable so that it can be checked after the locale is restored.
    const bool read = back.Deserialize("[Beats]\n0,97.25\n");
    // Restored before the first check, because a failing ASSERT_TRUE returns from the test and
    // would leave the comma locale in force for the tests that follow.
    std::locale::global(previous);
    // With a decimal comma the line would read "0,127,5", three fields instead of two.
    EXPECT_NE(text.find("0,127.5\n"), std::string::npos);
    EXPECT_NE(text.find("1500,point,1.5,0\n"), std::string::npos);
    ASSERT_TRUE(read);
    EXPECT_EQ(back.Beats.at(0).BeatPerMinute, 97.25f);
}

// Where the editor's reader parts from the game's, both on the same text.
TEST(LevelEditorBeatmapTest, ReaderDifferencesFromTheGame) {
    // The text before each case ends inside [Beats], so the header in the middle part is what has
    // to switch the section.
    const std::string head = "[General]\nAudio=song.wav\nLeadInTime=1500\n[Beats]\n0,120\n";
    const std::string tail = "[Tracks]\nRoadA,1\n";
    struct Case {
        const char* what;
        std::string middle;
        bool editorReads;
        size_t editorNotes;
        bool gameReads;
    };
    // Neither reader is simply the stricter one. The editor takes "Notes" and "[Notes", which the
    // game refuses, but refuses "[Notes] " with a trailing blank, which the game takes. The game
    // also reads past a bracketed unknown section where the editor stops, while the editor keeps
    // any note name and the game accepts only its own kinds.
    const Case cases[] = {
        {"lower-case header", "[notes]\n100,point,0,0\n", true, 1, true},
        {"bare section name", "Notes\n100,point,0,0\n", true, 1, false},
        {"one bracket", "[Notes\n100,point,0,0\n", true, 1, false},
        {"header with a trailing blank", "[Notes] \n100,point,0,0\n", false, 0, true},
        {"header preceded by a blank", " [Notes]\n100,point,0,0\n", false, 0, false},
        {"bracketed unknown name", "[Notes]\n100,point,0,0\n[Extra]\n200,point,1,0\n", false, 1, true},
        {"bracketed None", "[Notes]\n100,point,0,0\n[None]\n200,point,1,0\n", false, 1, true},
        {"unknown note kind", "[Notes]\n100,Point,0,0\n", true, 1, false},
        {"comment only at the line start", "[Notes]\n// 5,point,0,0\n100,point,0,0\n", true, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = head + c.middle + tail;
        LevelEditorData data;
        std::string error;
        EXPECT_EQ(data.Deserialize(text, &error), c.editorReads) << error;
        // Checked after a refusal too: in the [Extra] case the note at 100 was stored before the
        // reader stopped, so the count is 1.
        EXPECT_EQ(data.Notes.size(), c.editorNotes);
        if (!c.editorReads) {
            EXPECT_FALSE(error.empty());
        }
        Music::BeatmapReader reader;
        Music::Beatmap map;
        EXPECT_EQ(reader.Read(text, map), c.gameReads);
    }

    // [General]: the editor keeps Audio and drops the lead-in; the game the other way round.
    const std::string text = head + "[Notes]\n100,point,0,0\n[Events]\n300,checkpoint\n" + tail;
    LevelEditorData data;
    ASSERT_TRUE(data.Deserialize(text));
    EXPECT_EQ(data.SongPath, "song.wav");
    // The file said 1500, yet saving writes 2000: opening and saving a level in the editor
    // replaces its lead-in.
    EXPECT_NE(data.Serialize().find("LeadInTime=2000\n"), std::string::npos);
    ASSERT_EQ(data.Events.size(), 1u);
    EXPECT_EQ(data.Events[0]->Parameters, "");
    const Music::Beatmap map = GameRead(text);
    EXPECT_EQ(map.leadInTime, 1500);
    EXPECT_FALSE(map.hitEvents.at(0).Parameters.has_value());
}

TEST(LevelEditorBeatmapTest, FieldsBeyondTheRecordAreDroppedAndShortOnesAreEmpty) {
    LevelEditorData data;
    // There is no [General] or [Beats] here, and the editor's reader still succeeds, so it does
    // not require either section.
    ASSERT_TRUE(
        data.Deserialize("[Notes]\n100,line,1,2,end,extra\n200,point,0,0\n[Events]\n5,a,b,c\n6,b\n"
                         "[Tracks]\nR,3,x\n"));
    ASSERT_EQ(data.Notes.size(), 2u);
    EXPECT_EQ(data.Notes[0]->Parameters, "end");
    EXPECT_EQ(data.Notes[1]->Parameters, "");
    ASSERT_EQ(data.Events.size(), 2u);
    // From "5,a,b,c" the third field is the parameter and "c" is dropped, not joined on as "b,c".
    EXPECT_EQ(data.Events[0]->Parameters, "b");
    EXPECT_EQ(data.Events[1]->Parameters, "");
    ASSERT_EQ(data.Tracks.size(), 1u);
    EXPECT_EQ(data.Tracks[0].Count, 3);
}

TEST(LevelEditorBeatmapTest, LinesEndAtLfCrLfOrCr) {
    for (const char* eol : {"\n", "\r\n", "\r"}) {
        // The text opens with a UTF-8 byte order mark, which must be skipped or the first line
        // would not match [General].
        std::string text = "\xEF\xBB\xBF[General]";
        for (const char* line :
             {"Audio=a.wav", "[Beats]", "0,120", "[Notes]", "100,point,0,0", "[Tracks]", "R,1"}) {
            // The line end goes in front of each line, so the last record, "R,1", has none after
            // it and must be read all the same.
            text += eol;
            text += line;
        }
        LevelEditorData data;
        // Prints the code of the first character only, so 13 stands for both CR LF and CR.
        ASSERT_TRUE(data.Deserialize(text)) << static_cast<int>(eol[0]);
        // A carriage return left on the line would show up here as part of the path.
        EXPECT_EQ(data.SongPath, "a.wav");
        EXPECT_EQ(data.Beats.size(), 1u);
        ASSERT_EQ(data.Notes.size(), 1u);
        EXPECT_EQ(data.Notes[0]->Parameters, "");
        EXPECT_EQ(data.Tracks.size(), 1u);
    }
}

TEST(LevelEditorBeatmapTest, ReadingStopsAtTheFirstBadLineAndKeepsWhatCameBefore) {
    struct Case {
        const char* what;
        const char* bad;
    };
    // Each entry is a section header followed by one bad record. "nan" needs a finiteness check of
    // its own, since common float parsers accept it, and 3000000000 is above the int32_t maximum
    // of 2147483647.
    const Case cases[] = {
        {"General line without =", "[General]\nAudio"},
        {"beat time not a number", "[Beats]\nabc,120"},
        {"beat with one field", "[Beats]\n500"},
        {"zero tempo", "[Beats]\n500,0"},
        {"negative tempo", "[Beats]\n500,-120"},
        {"tempo beyond the game's bound", "[Beats]\n500,1e9"},
        {"note with three fields", "[Notes]\n300,point,1"},
        {"lane not a number", "[Notes]\n300,point,left,0"},
        {"lane not finite", "[Notes]\n300,point,nan,0"},
        {"index not whole", "[Notes]\n300,point,1,0.5"},
        {"time beyond 32 bits", "[Notes]\n3000000000,point,1,0"},
        {"event with one field", "[Events]\n300"},
        {"track count not a number", "[Tracks]\nRoadB,x"},
        {"track count beyond the bound", "[Tracks]\nRoadB,100001"},
        {"track with one field", "[Tracks]\nRoadB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text =
            "[Beats]\n0,120\n[Notes]\n100,point,0,0\n[Events]\n5,checkpoint\n[Tracks]\nRoadA,1\n" +
            std::string(c.bad) + "\n[Notes]\n900,point,0,0\n";
        LevelEditorData data;
        std::string error;
        EXPECT_FALSE(data.Deserialize(text, &error));
        // rfind with position 0 can only match at the start, so this is a prefix test that leaves
        // the rest of the message free.
        EXPECT_EQ(error.rfind("line 10: ", 0), 0u) << error;
        EXPECT_EQ(data.Beats.size(), 1u);
        EXPECT_EQ(data.Notes.size(), 1u);
        EXPECT_EQ(data.Events.size(), 1u);
        EXPECT_EQ(data.Tracks.size(), 1u);
    }
}

TEST(LevelEditorBeatmapTest, ReadingReplacesTheWholeSet) {
    LevelEditorData data = SampleLevel();
    // Fills MarkerTimes from the sample's tempos first; otherwise the final check could pass
    // without anything having been cleared.
    data.UpdateMarkerTimes();
    ASSERT_TRUE(data.Deserialize("[Events]\n5,checkpoint\n[Tracks]\nR,2\n"));
    // The new text has no [General], so the path must be reset rather than kept from the previous
    // level.
    EXPECT_EQ(data.SongPath, "");
    EXPECT_TRUE(data.Beats.empty());
    EXPECT_TRUE(data.Notes.empty());
    EXPECT_EQ(data.Events.size(), 1u);
    EXPECT_EQ(data.Tracks.size(), 1u);
    EXPECT_TRUE(data.MarkerTimes.empty());
}

}  // namespace
}  // namespace LevelEditor
