// Beat markers, snapping, tempo lookup and the editing operations of the editor's level.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "editor/data/LevelEditorData.h"
#include "editor/data/Utils.h"
#include "engine/core/Random.h"

namespace LevelEditor {
namespace {

LevelEditorData WithBeats(std::vector<LevelEditorBeatData> beats) {
    LevelEditorData data;
    data.Beats = std::move(beats);
    data.UpdateMarkerTimes();
    return data;
}

std::shared_ptr<LevelEditorNoteData> Note(int32_t time, float lane, std::string name = "point") {
    auto note = std::make_shared<LevelEditorNoteData>();
    note->Time = time;
    note->Lane = lane;
    note->Name = std::move(name);
    return note;
}

std::shared_ptr<LevelEditorEventData> Event(int32_t time, std::string name) {
    auto event = std::make_shared<LevelEditorEventData>();
    event->Time = time;
    event->Name = std::move(name);
    return event;
}

TEST(LevelEditorDataTest, MarkerTimes) {
    struct Case {
        std::vector<LevelEditorBeatData> beats;
        std::vector<int32_t> markers;
    };
    const Case cases[] = {
        {{}, {}},
        {{{0, 120}}, {0}},
        {{{0, 120}, {1000, 60}}, {0, 500, 1000}},
        // Time 0 is a marker only when a timing point stands there; the first tempo steps up to it.
        {{{1250, 120}}, {500, 1000, 1250}},
        // The last beat before a tempo change may be cut short; the next tempo starts at its point.
        {{{0, 120}, {1250, 60}, {3000, 90}}, {0, 500, 1000, 1250, 2250, 3000}},
        // Beats round to whole ms: 90 bpm is 666.67 ms.
        {{{0, 90}, {2000, 80}, {3500, 80}}, {0, 667, 1333, 2000, 2750, 3500}},
        // A point less than half a millisecond after a computed beat (at 999.6) is that beat:
        // no second marker at 1000.
        {{{0, 60.024f}, {1000, 120}}, {0, 1000}},
        {{{0, 180}, {667, 120}}, {0, 333, 667}},
        // A tempo that cannot be stepped by adds no beats, and the walk still ends.
        {{{0, 0}, {1000, -120}, {2000, 1e30f}, {3000, 120}}, {0, 1000, 2000, 3000}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(WithBeats(cases[i].beats).MarkerTimes, cases[i].markers) << "case " << i;
    }
    // A timing point far out at the fastest tempo stops the beats at the cap; the timing
    // points themselves stay markers.
    const auto far = WithBeats({{0, 10000}, {2000000000, 120}});
    EXPECT_LE(far.MarkerTimes.size(), LevelEditorData::MAX_MARKERS + 2);
    EXPECT_EQ(far.MarkerTimes.back(), 2000000000);
}

TEST(LevelEditorDataTest, BeatSnapping) {
    struct Case {
        std::vector<LevelEditorBeatData> beats;
        int32_t time;
        int32_t divisor;
        int32_t snapped;
    };
    const Case cases[] = {
        // Past the last marker the last tempo steps on: round(260 / 500 × 4) = 2 quarters.
        {{{0, 120}}, 260, 4, 250},
        {{{0, 120}}, 100, 1, 0},
        {{{0, 120}}, 300, 1, 500},
        {{{0, 120}}, -50, 4, 0},  // before the first marker: the first marker
        {{{0, 120}}, 1100, 2, 1000},
        {{{0, 120}}, 1130, 8, 1125},
        {{{0, 100}}, 190, 3, 200},  // thirds of a 600 ms beat
        // Exact halves of a division go to the even count: 0.5 to 0, 1.5 to 2.
        {{{0, 120}}, 125, 2, 0},
        {{{0, 120}}, 375, 2, 500},
        // Within the markers: round(240 / 500 × 2) = round(0.96) = 1 half.
        {{{0, 120}, {1000, 60}}, 740, 2, 750},
        {{{0, 120}, {1000, 60}}, 1600, 1, 2000},
        {{{0, 120}, {1000, 60}}, 1200, 4, 1250},
        {{{1250, 120}}, 0, 1, 500},
        {{{1250, 120}}, 500, 4, 500},
        // The short interval 1000..1250 is halved all the same.
        {{{1250, 120}}, 1100, 2, 1125},
        {{{0, 120}}, 1130, 0, 1000},  // a divisor below 1 counts as whole beats
    };
    for (const Case& c : cases) {
        const LevelEditorData data = WithBeats(c.beats);
        EXPECT_EQ(data.GetRoundedBeatTime(c.time, c.divisor), c.snapped)
            << c.time << " / " << c.divisor << " with " << c.beats.size() << " timing points";
    }
    EXPECT_FALSE(LevelEditorData().GetRoundedBeatTime(100, 4).has_value());
}

TEST(LevelEditorDataTest, MarkerSearch) {
    const LevelEditorData data = WithBeats({{0, 120}, {1000, 60}});
    struct Case {
        int32_t time;
        int32_t pos;
        int32_t markerTime;
    };
    const Case cases[] = {
        {-10, 0, 0},
        {0, 0, 0},
        {1, 1, 500},
        {500, 1, 500},
        {600, 2, 1000},
        {1000, 2, 1000},
        // Past the last marker: on by the last tempo, 1000 ms beats.
        {1001, -1, 2000},
        {3500, -1, 4000},
        {4000, -1, 4000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(data.FindMarkerPos(c.time), c.pos) << c.time;
        EXPECT_EQ(data.FindMarkerTime(c.time), c.markerTime) << c.time;
    }
    // Far past the end, as many beats on as it takes (of 90 bpm, whose beats are not whole ms).
    const LevelEditorData slow = WithBeats({{0, 90}});
    EXPECT_EQ(slow.FindMarkerTime(2'000'000'000), 2'000'000'000);
    EXPECT_EQ(slow.FindMarkerTime(1'999'999'999), 2'000'000'000);
    EXPECT_EQ(slow.FindMarkerTime(1000), 1333);
    EXPECT_EQ(LevelEditorData().FindMarkerPos(5), -1);
    EXPECT_FALSE(LevelEditorData().FindMarkerTime(5).has_value());
}

TEST(LevelEditorDataTest, TempoInForce) {
    LevelEditorData data = WithBeats({{500, 100}, {1000, 60}, {3000, 150}});
    struct Case {
        int32_t time;
        float bpm;
    };
    // Before the first point its tempo holds, as the marker walk steps by it there.
    const Case cases[] = {{-5, 100},  {499, 100}, {500, 100},  {999, 100},
                          {1000, 60}, {2999, 60}, {3000, 150}, {99999, 150}};
    for (const Case& c : cases) {
        EXPECT_EQ(data.GetBeatPerMinute(c.time), c.bpm) << c.time;
        ASSERT_NE(data.FindBeat(c.time), nullptr);
        EXPECT_EQ(data.FindBeat(c.time)->BeatPerMinute, c.bpm) << c.time;
    }
    data.FindBeat(1500)->BeatPerMinute = 90;  // the setup panel edits the point in place
    EXPECT_EQ(data.Beats[1].BeatPerMinute, 90);
    EXPECT_FALSE(LevelEditorData().GetBeatPerMinute(0).has_value());
    EXPECT_EQ(LevelEditorData().FindBeat(0), nullptr);
}

TEST(LevelEditorDataTest, AddingSortsByTimeLaneAndName) {
    LevelEditorData data;
    data.AddNote(Note(500, 1, "point"));
    data.AddNote(Note(500, 0, "point"));
    data.AddNote(Note(200, 2, "point"));
    data.AddNote(Note(500, 1, "line"));
    data.AddNote(Note(500, 0.5f, "obstacle"));
    std::vector<std::tuple<int32_t, float, std::string>> got;
    for (const auto& n : data.Notes) got.emplace_back(n->Time, n->Lane, n->Name);
    EXPECT_EQ(got, (std::vector<std::tuple<int32_t, float, std::string>>{{200, 2, "point"},
                                                                         {500, 0, "point"},
                                                                         {500, 0.5f, "obstacle"},
                                                                         {500, 1, "line"},
                                                                         {500, 1, "point"}}));

    data.AddEvent(Event(900, "set_color"));
    data.AddEvent(Event(100, "reset_color"));
    data.AddEvent(Event(900, "checkpoint"));
    ASSERT_EQ(data.Events.size(), 3u);
    EXPECT_EQ(data.Events[0]->Time, 100);
    EXPECT_EQ(data.Events[1]->Name, "checkpoint");
    EXPECT_EQ(data.Events[2]->Name, "set_color");
}

TEST(LevelEditorDataTest, DeletionGoesByIdentity) {
    LevelEditorData data;
    auto first = Note(500, 1);
    auto twin = Note(500, 1);
    data.AddNote(first);
    data.AddNote(twin);
    data.DeleteNote(twin.get());
    ASSERT_EQ(data.Notes.size(), 1u);
    EXPECT_EQ(data.Notes[0], first);
    data.DeleteNote(twin.get());  // no longer there: nothing happens
    EXPECT_EQ(data.Notes.size(), 1u);

    auto event = Event(5, "checkpoint");
    auto eventTwin = Event(5, "checkpoint");
    data.AddEvent(event);
    data.AddEvent(eventTwin);
    data.DeleteEvent(event.get());
    ASSERT_EQ(data.Events.size(), 1u);
    EXPECT_EQ(data.Events[0], eventTwin);
    data.ClearNotes();
    data.ClearEvents();
    EXPECT_TRUE(data.Notes.empty());
    EXPECT_TRUE(data.Events.empty());
}

TEST(LevelEditorDataTest, SnappingMovesAndResorts) {
    LevelEditorData data = WithBeats({{0, 120}});
    // Added unsorted on purpose, as a read file leaves them.
    data.Notes = {Note(300, 0), Note(100, 2), Note(260, 1), Note(740, 0)};
    data.SnapNotes(1);
    std::vector<std::pair<int32_t, float>> got;
    for (const auto& n : data.Notes) got.emplace_back(n->Time, n->Lane);
    EXPECT_EQ(got, (std::vector<std::pair<int32_t, float>>{{0, 2}, {500, 0}, {500, 0}, {500, 1}}));

    data.Events = {Event(740, "b"), Event(130, "a"), Event(760, "a")};
    data.SnapEvents(4);
    ASSERT_EQ(data.Events.size(), 3u);
    EXPECT_EQ(data.Events[0]->Time, 125);
    EXPECT_EQ(data.Events[1]->Time, 750);
    EXPECT_EQ(data.Events[1]->Name, "a");
    EXPECT_EQ(data.Events[2]->Time, 750);
    EXPECT_EQ(data.Events[2]->Name, "b");

    // Without a timing point there is nothing to snap to; the times stay.
    LevelEditorData bare;
    bare.Notes = {Note(310, 0), Note(20, 0)};
    bare.SnapNotes(4);
    EXPECT_EQ(bare.Notes[0]->Time, 20);
    EXPECT_EQ(bare.Notes[1]->Time, 310);
}

TEST(LevelEditorDataTest, RecordsNotifyTheirListeners) {
    auto note = Note(0, 0);
    int calls = 0;
    note->MarkChanged();  // nobody listens yet
    note->OnChanged.Add([&] { ++calls; });
    note->MarkChanged();
    auto event = Event(0, "x");
    event->OnChanged.Add([&] { calls += 10; });
    event->MarkChanged();
    EXPECT_EQ(calls, 11);

    note->Parameters = "weekend";
    EXPECT_TRUE(note->HasParameter("end"));
    EXPECT_FALSE(note->HasParameter("End"));
    note->Parameters.clear();
    EXPECT_FALSE(note->HasParameter(""));
}

using Runs = std::vector<std::pair<std::string, int32_t>>;

LevelEditorData WithRuns(const Runs& runs) {
    LevelEditorData data;
    for (const auto& [name, count] : runs) data.Tracks.push_back(LevelEditorSegmentData{name, count});
    return data;
}

Runs RunsOf(const LevelEditorData& data) {
    Runs runs;
    for (const auto& t : data.Tracks) runs.emplace_back(t.Name, t.Count);
    return runs;
}

TEST(LevelEditorDataTest, AddingPieces) {
    struct Case {
        const char* what;
        Runs before;
        int32_t run;  // -1: AddTrackBack
        int32_t dataIndex;
        const char* name;
        Runs after;
    };
    const Case cases[] = {
        {"back onto an empty list", {}, -1, 0, "A", {{"A", 1}}},
        {"back onto a run of the name", {{"B", 1}, {"A", 2}}, -1, 0, "A", {{"B", 1}, {"A", 3}}},
        {"back after another name", {{"A", 2}}, -1, 0, "B", {{"A", 2}, {"B", 1}}},
        {"into a run of the name", {{"B", 3}}, 0, 2, "B", {{"B", 4}}},
        {"into the middle of a run", {{"A", 3}}, 0, 1, "B", {{"A", 1}, {"B", 1}, {"A", 2}}},
        {"before the last piece", {{"A", 3}}, 0, 2, "B", {{"A", 2}, {"B", 1}, {"A", 1}}},
        {"before a run after a run of the name", {{"B", 2}, {"A", 3}}, 1, 0, "B", {{"B", 3}, {"A", 3}}},
        {"before the first run", {{"A", 3}}, 0, 0, "B", {{"B", 1}, {"A", 3}}},
        {"no such run", {{"A", 3}}, 1, 0, "B", {{"A", 3}}},
        {"no such piece", {{"A", 3}}, 0, 3, "B", {{"A", 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelEditorData data = WithRuns(c.before);
        if (c.run < 0) {
            data.AddTrackBack(c.name);
        } else {
            data.AddTrack(c.run, c.dataIndex, c.name);
        }
        EXPECT_EQ(RunsOf(data), c.after);
    }
}

TEST(LevelEditorDataTest, RenamingAPiece) {
    struct Case {
        const char* what;
        Runs before;
        int32_t run, dataIndex;
        Runs after;
        int32_t runAfter, dataIndexAfter;
    };
    const Case cases[] = {
        {"middle piece", {{"A", 3}}, 0, 1, {{"A", 1}, {"B", 1}, {"A", 1}}, 1, 0},
        {"last piece, next run has the name", {{"A", 3}, {"B", 2}}, 0, 2, {{"A", 2}, {"B", 3}}, 1, 0},
        {"last piece, next run has another name",
         {{"A", 3}, {"C", 2}},
         0,
         2,
         {{"A", 2}, {"B", 1}, {"C", 2}},
         1,
         0},
        {"last piece of the last run", {{"A", 2}}, 0, 1, {{"A", 1}, {"B", 1}}, 1, 0},
        {"first piece, previous run has the name", {{"B", 2}, {"A", 3}}, 1, 0, {{"B", 3}, {"A", 2}}, 0, 2},
        {"only piece between runs of the name", {{"B", 2}, {"A", 1}, {"B", 4}}, 1, 0, {{"B", 7}}, 0, 2},
        {"only piece after a run of the name",
         {{"B", 2}, {"A", 1}, {"C", 4}},
         1,
         0,
         {{"B", 3}, {"C", 4}},
         0,
         2},
        {"first piece of a longer run", {{"C", 1}, {"A", 3}}, 1, 0, {{"C", 1}, {"B", 1}, {"A", 2}}, 1, 0},
        // An only piece takes the name in place; the run after it is not merged.
        {"only piece, no merge to the right", {{"A", 1}, {"B", 2}}, 0, 0, {{"B", 1}, {"B", 2}}, 0, 0},
        // Renaming to the name it has would only split the run.
        {"same name", {{"B", 3}}, 0, 1, {{"B", 3}}, 0, 1},
        {"no such run", {{"A", 3}}, 2, 0, {{"A", 3}}, 2, 0},
        {"no such piece", {{"A", 3}}, 0, 5, {{"A", 3}}, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelEditorData data = WithRuns(c.before);
        int32_t run = c.run;
        int32_t dataIndex = c.dataIndex;
        data.SetTrackName(run, dataIndex, "B");
        EXPECT_EQ(RunsOf(data), c.after);
        EXPECT_EQ(run, c.runAfter);
        EXPECT_EQ(dataIndex, c.dataIndexAfter);
        if (run >= 0 && static_cast<size_t>(run) < data.Tracks.size() && c.after != c.before) {
            EXPECT_EQ(data.Tracks[static_cast<size_t>(run)].Name, "B");
            EXPECT_LT(dataIndex, data.Tracks[static_cast<size_t>(run)].Count);
        }
    }
}

TEST(LevelEditorDataTest, RemovingAPiece) {
    LevelEditorData data = WithRuns({{"A", 1}, {"B", 2}, {"A", 1}});
    data.RemoveTrack(1);
    EXPECT_EQ(RunsOf(data), (Runs{{"A", 1}, {"B", 1}, {"A", 1}}));
    data.RemoveTrack(1);
    EXPECT_EQ(RunsOf(data), (Runs{{"A", 1}, {"A", 1}}));  // neighbours of one name stay apart
    data.RemoveTrack(2);
    data.RemoveTrack(-1);
    EXPECT_EQ(RunsOf(data), (Runs{{"A", 1}, {"A", 1}}));
}

std::vector<engine::MusicAnalysis::Onset> Onsets(std::vector<double> seconds) {
    std::vector<engine::MusicAnalysis::Onset> onsets;
    for (double s : seconds) onsets.push_back({s, 1.0f});
    return onsets;
}

TEST(LevelEditorDataTest, FillingNotesFromOnsets) {
    LevelEditorData data = WithBeats({{0, 120}});
    data.AddNote(Note(42, 0, "line"));
    engine::Random::InitState(7);
    // Out of order and two onsets on one quarter: kept as they come, not re-sorted.
    const auto onsets = Onsets({0.26, 1.0, 0.49, 0.51, 0.36});
    data.FillNotes(onsets, 4, 3, 0.1);
    std::vector<int32_t> times;
    for (const auto& n : data.Notes) {
        times.push_back(n->Time);
        EXPECT_EQ(n->Name, "point");
        EXPECT_EQ(n->Index, 0);
        EXPECT_EQ(n->Parameters, "");
    }
    EXPECT_EQ(times, (std::vector<int32_t>{125, 875, 375, 375, 250}));

    data.FillNotes(onsets, 4, 3, 0);
    times.clear();
    for (const auto& n : data.Notes) times.push_back(n->Time);
    EXPECT_EQ(times, (std::vector<int32_t>{250, 1000, 500, 500, 375}));

    // Without a timing point the onsets keep their own times.
    LevelEditorData bare;
    bare.FillNotes(Onsets({0.2504, -0.01}), 4, 3, 0);
    ASSERT_EQ(bare.Notes.size(), 2u);
    EXPECT_EQ(bare.Notes[0]->Time, 250);
    EXPECT_EQ(bare.Notes[1]->Time, -10);
}

TEST(LevelEditorDataTest, FilledNotesWalkTheLanesOneStepAtATime) {
    std::vector<double> seconds;
    for (int i = 0; i < 200; ++i) seconds.push_back(i * 0.5);
    const auto onsets = Onsets(seconds);
    for (int32_t lanes : {2, 3, 5}) {
        std::set<float> starts;
        bool leftOfMiddle = false, rightOfMiddle = false;
        for (uint32_t seed = 0; seed < 40; ++seed) {
            engine::Random::InitState(seed);
            LevelEditorData data = WithBeats({{0, 120}});
            data.FillNotes(onsets, 1, lanes, 0);
            ASSERT_EQ(data.Notes.size(), onsets.size());
            starts.insert(data.Notes[0]->Lane);
            for (size_t i = 1; i < data.Notes.size(); ++i) {
                const float from = data.Notes[i - 1]->Lane, to = data.Notes[i]->Lane;
                ASSERT_GE(to, 0);
                ASSERT_LE(to, lanes - 1);
                ASSERT_EQ(std::abs(to - from), 1.0f) << "lanes " << lanes << " seed " << seed;
                if (from == 1 && lanes > 2) (to == 0 ? leftOfMiddle : rightOfMiddle) = true;
            }
        }
        EXPECT_EQ(starts.size(), static_cast<size_t>(lanes)) << "every lane can start";
        if (lanes > 2) {
            EXPECT_TRUE(leftOfMiddle && rightOfMiddle) << lanes;
        }
    }
    // One lane (or none) keeps every note in lane 0 rather than stepping off the road.
    for (int32_t lanes : {1, 0}) {
        LevelEditorData data = WithBeats({{0, 120}});
        data.FillNotes(onsets, 1, lanes, 0);
        for (const auto& n : data.Notes) ASSERT_EQ(n->Lane, 0.0f) << lanes;
    }
}

TEST(LevelEditorDataTest, FormatTime) {
    struct Case {
        double seconds;
        const char* text;
    };
    const Case cases[] = {
        {83.2506, "01:23.251"}, {0, "00:00.000"},      {59.999, "00:59.999"},
        {3600, "60:00.000"},    {0.0625, "00:00.062"},  // exact halves go to the even ms
        {0.1875, "00:00.188"},  {-1.5, "-00:01.500"},
    };
    for (const Case& c : cases) EXPECT_EQ(Utils::FormatTime(c.seconds), c.text) << c.seconds;
}

}  // namespace
}  // namespace LevelEditor
