// The event and segment tracks: overlap groups, checkpoints placed with the EVENT tool,
// the road's pieces by time, pieces inserted with the TRACK tool, and a huge run.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include "editor/EditorRig.h"

namespace LevelEditor {
namespace {

using testing::EditorRig;
using Tab = LevelEditor::TabIndex;
using Tool = ComposePanel::ToolType;

// 100 units a second, 120 bpm from 0, divisor 4: one division is 12.5 units.
struct TrackRig : EditorRig {
    // The table text holds one segment a line, its name and its length in ms, so by default a
    // straight lasts 2000 ms and a jump 1500.
    explicit TrackRig(std::string table = "straight 2000\njump 1500\n") : EditorRig(std::move(table)) {
        editor->GetTrackPanel().Init("song.ogg", Song(10));
        editor->CreateData();
        editor->GetData()->Beats = {{0, 120}};
        // Beats was assigned directly, so the marker times derived from it are brought up to date
        // before anything snaps to them.
        editor->GetData()->UpdateMarkerTimes();
        editor->GetComposePanel().distanceScale = 100;
        editor->SelectTab(Tab::COMPOSE);
    }
    ComposePanel& panel() { return editor->GetComposePanel(); }
    ComposeEventTrack& events() { return panel().GetEventTrack(); }
    ComposeSegmentTrack& segments() { return panel().GetSegmentTrack(); }
    // Adds one checkpoint for each time, in the order given and without sorting, then rebuilds the
    // track's boxes, since pushing to the data does not redraw them.
    void Events(std::vector<int32_t> times) {
        for (int32_t t : times) {
            auto e = std::make_shared<LevelEditorEventData>();
            e->Time = t;
            e->Name = "checkpoint";
            editor->GetData()->Events.push_back(e);
        }
        events().PopulateData();
    }
};

// The boxes of a group share the width equally. The gap is measured from the previous event, not
// from the group's first: at 0, 100 and 200 the third stands 200 ms from the first and still
// joins. The cases put the limit above 100 ms and at most at 120.
TEST(ComposeEventTrackTest, EventsThatWouldOverlapStandSideBySide) {
    struct Case {
        const char* what;
        std::vector<int32_t> times;
        std::vector<std::pair<int32_t, int32_t>> columns;  // column, group size
    };
    const Case cases[] = {
        {"two close, one apart", {0, 100, 400}, {{0, 2}, {1, 2}, {0, 1}}},
        {"a chain measured from each previous one", {0, 100, 200}, {{0, 3}, {1, 3}, {2, 3}}},
        {"just far enough apart", {0, 120}, {{0, 1}, {0, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TrackRig rig;
        rig.events().width = 120;
        rig.Events(c.times);
        const auto& boxes = rig.events().GetTrackEvents();
        ASSERT_EQ(boxes.size(), c.columns.size());
        for (size_t i = 0; i < boxes.size(); ++i) {
            EXPECT_EQ(boxes[i]->GetLaneIndex(), c.columns[i].first) << i;
            EXPECT_EQ(boxes[i]->GetTotalLanes(), c.columns[i].second) << i;
            EXPECT_FLOAT_EQ(boxes[i]->GetSize().y, 12.5f);
            EXPECT_FLOAT_EQ(boxes[i]->GetSize().x, 120 * rig.events().widthScale / c.columns[i].second);
        }
    }
    TrackRig rig;
    rig.events().width = 120;
    rig.Events({0, 100});
    // Two lanes on a track 120 wide take 60 each, and x is counted from the track's middle, so the
    // centres lie at -30 and 30.
    EXPECT_FLOAT_EQ(rig.events().GetTrackEvents()[0]->GetPosition().x, -30);
    EXPECT_FLOAT_EQ(rig.events().GetTrackEvents()[1]->GetPosition().x, 30);
}

TEST(ComposeEventTrackTest, TheEventToolPlacesCheckpointsAndATapSelects) {
    TrackRig rig;
    LevelEditorData& data = *rig.editor->GetData();
    rig.events().OnClick({0, 74});
    EXPECT_TRUE(data.Events.empty());
    rig.panel().ToggleTool(Tool::EVENT);
    rig.events().OnClick({0, 74});  // 740 ms snaps to 750
    rig.events().OnClick({0, 26});  // 260 to 250, sorted before
    ASSERT_EQ(data.Events.size(), 2u);
    EXPECT_EQ(data.Events[0]->Time, 250);
    EXPECT_EQ(data.Events[1]->Time, 750);
    EXPECT_EQ(data.Events[1]->Name, "checkpoint");
    EXPECT_EQ(data.Events[1]->Parameters, "");
    ASSERT_EQ(rig.events().GetTrackEvents().size(), 2u);

    rig.events().GetTrackEvents()[1]->OnClick();
    EXPECT_EQ(rig.events().GetActiveEvent(), data.Events[1]);
    EXPECT_TRUE(rig.events().GetTrackEvents()[1]->IsSelected());
    // Toggling the chosen tool again puts it away, so the next tap, at 5000 ms, clears the
    // selection.
    rig.panel().ToggleTool(Tool::EVENT);
    rig.events().OnClick({0, 500});
    EXPECT_EQ(rig.events().GetActiveEvent(), nullptr);
    EXPECT_FALSE(rig.events().GetTrackEvents()[1]->IsSelected());
}

TEST(ComposeSegmentTrackTest, PiecesStandForTheirTemplatesLength) {
    TrackRig rig;
    rig.editor->GetData()->Tracks = {{"straight", 2}, {"jump", 1}};
    rig.segments().PopulateData();
    std::vector<int64_t> starts;
    for (const auto& piece : rig.segments().GetSegmentsBetween(0, 100000))
        starts.push_back(piece.GetStartTime());
    EXPECT_EQ(starts, (std::vector<int64_t>{0, 2000, 4000}));
    EXPECT_EQ(rig.segments().GetEndTime(), 5500);
    struct Case {
        int64_t time;
        int32_t run, index;
    };
    // Times off the road give the nearest piece: -5 the first, 6000 the last, although the road
    // ends at 5500. A boundary belongs to the piece that starts there, so 1999 is still piece 0
    // and 2000 is piece 1. At 4200 the jump has begun, which is run 1, and the index counts from 0
    // again.
    const Case cases[] = {{-5, 0, 0}, {0, 0, 0}, {1999, 0, 0}, {2000, 0, 1}, {4200, 1, 0}, {6000, 1, 0}};
    for (const Case& c : cases) {
        const auto piece = rig.segments().FindComposeTrackSegmentFromTime(c.time);
        ASSERT_TRUE(piece) << c.time;
        EXPECT_EQ(piece->GetData(), c.run) << c.time;
        EXPECT_EQ(piece->GetDataIndex(), c.index) << c.time;
    }
    const auto jump = rig.segments().FindComposeTrackSegment(1, 0);
    ASSERT_TRUE(jump);
    EXPECT_FLOAT_EQ(jump->GetSize().y, 150);  // 1500 ms at 100 units a second
    // A piece's y is where it starts, not its middle: 4000 ms is 400 units.
    EXPECT_FLOAT_EQ(jump->GetPosition().y, 400);
    // A name the table does not hold lasts 1000 ms.
    rig.editor->GetData()->Tracks = {{"unknown", 2}};
    rig.segments().PopulateData();
    EXPECT_EQ(rig.segments().GetEndTime(), 2000);
}

// The new piece goes in before the piece under the tap, and it joins a neighbouring run of the
// same name instead of starting another.
TEST(ComposeSegmentTrackTest, TheTrackToolInsertsTheDefaultSegment) {
    struct Case {
        const char* what;
        std::vector<LevelEditorSegmentData> road;
        float y;  // the tap's height
        std::vector<LevelEditorSegmentData> after;
    };
    // A tap at 600 is 6000 ms, past the end at 5500, so it counts as the last piece, the jump; the
    // new straight lands before it and the run of two becomes three. A tap at 160 is 1600 ms,
    // inside the second jump (1500 to 3000), so the run of three splits into one and two.
    const Case cases[] = {
        {"past the end after a default run",
         {{"straight", 2}, {"jump", 1}},
         600,
         {{"straight", 3}, {"jump", 1}}},
        {"an empty road", {}, 300, {{"straight", 1}}},
        {"inside a run of another name", {{"jump", 3}}, 160, {{"jump", 1}, {"straight", 1}, {"jump", 2}}},
        {"a run of the default name grows", {{"straight", 1}}, 50, {{"straight", 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TrackRig rig;
        rig.editor->GetData()->Tracks = c.road;
        rig.segments().PopulateData();
        rig.segments().OnClick({0, c.y});  // no tool: nothing
        EXPECT_EQ(rig.editor->GetData()->Tracks.size(), c.road.size());
        rig.panel().ToggleTool(Tool::TRACK);
        rig.segments().OnClick({0, c.y});
        const auto& road = rig.editor->GetData()->Tracks;
        ASSERT_EQ(road.size(), c.after.size());
        for (size_t i = 0; i < road.size(); ++i) {
            EXPECT_EQ(road[i].Name, c.after[i].Name) << i;
            EXPECT_EQ(road[i].Count, c.after[i].Count) << i;
        }
    }
}

TEST(ComposeSegmentTrackTest, ATappedPieceIsSelected) {
    TrackRig rig;
    rig.editor->GetData()->Tracks = {{"straight", 2}, {"jump", 1}};
    rig.segments().PopulateData();
    rig.segments().FindComposeTrackSegment(0, 1)->OnClick();
    EXPECT_EQ(rig.segments().GetActiveRun(), 0);
    EXPECT_EQ(rig.segments().GetActiveIndex(), 1);
    EXPECT_TRUE(rig.segments().FindComposeTrackSegment(0, 1)->IsSelected());
    EXPECT_FALSE(rig.segments().FindComposeTrackSegment(0, 0)->IsSelected());
    // Leaving the compose tab drops the selection; -1 stands for no run.
    rig.editor->SelectTab(Tab::FILE);
    EXPECT_EQ(rig.segments().GetActiveRun(), -1);
}

TEST(ComposeSegmentTrackTest, AHugeRunFromAFileIsQuickToLayOut) {
    TrackRig rig;
    std::string level = "[Beats]\n0,120\n[Tracks]\n";
    // Even runs are straights and odd ones jumps, so the last, run 199, is a jump.
    for (int i = 0; i < 200; ++i)
        level += (i % 2 ? "jump," : "straight,") + std::to_string(LevelEditorData::MAX_TRACK_COUNT) + "\n";
    ASSERT_TRUE(rig.editor->GetData()->Deserialize(level));
    rig.segments().PopulateData();
    // The road is a hundred pairs of runs. The int64_t factor comes first so that the whole
    // product is computed in 64 bits.
    EXPECT_EQ(rig.segments().GetEndTime(), int64_t{100} * LevelEditorData::MAX_TRACK_COUNT * (2000 + 1500));
    // The pieces in view only, found by search however far down the road.
    const int64_t deep = rig.segments().GetEndTime() - 10000;
    // The view starts 10000 ms before the end and is 5000 long, over jumps of 1500 ms. It touches
    // the four that start 10500, 9000, 7500 and 6000 ms before the end; the bounds leave room for
    // one more or one fewer at the edges.
    const auto pieces = rig.segments().GetSegmentsBetween(deep, deep + 5000);
    EXPECT_GE(pieces.size(), 3u);
    EXPECT_LE(pieces.size(), 5u);
    const auto last = rig.segments().FindComposeTrackSegmentFromTime(deep + 1000000);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->GetData(), 199);
    EXPECT_EQ(last->GetDataIndex(), LevelEditorData::MAX_TRACK_COUNT - 1);
}

}  // namespace
}  // namespace LevelEditor
