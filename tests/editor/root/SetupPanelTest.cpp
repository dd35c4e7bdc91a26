// The setup panel: the timing list kept strictly ascending, the beat strip, the analysis's
// beats taken over, and the metronome's ticks on the audio clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/EditorRig.h"
#include "editor/data/Utils.h"
#include "support/TempDataFolder.h"

namespace LevelEditor {
namespace {

using testing::EditorRig;
using Tab = LevelEditor::TabIndex;

// An editor showing SETUP for a new level with the given timing points.
struct SetupRig : EditorRig {
    explicit SetupRig(std::vector<LevelEditorBeatData> beats, engine::MusicAnalysis::Result analysis = {})
        : EditorRig("", std::move(analysis)) {
        editor->CreateData();
        editor->GetData()->Beats = std::move(beats);
        editor->GetData()->UpdateMarkerTimes();
        editor->SelectTab(Tab::SETUP);
    }
    SetupPanel& panel() { return editor->GetSetupPanel(); }
    std::vector<int32_t> Times() const {
        std::vector<int32_t> t;
        for (const auto& b : editor->GetData()->Beats) t.push_back(b.Time);
        return t;
    }
};

TEST(SetupPanelTest, TimingPointsStayStrictlyAscending) {
    enum class Action { Add, AddLast, Save, Delete };
    struct Case {
        const char* what;
        std::vector<LevelEditorBeatData> beats;
        int32_t select;  // the row tapped first (-1: the one shown first)
        Action action;
        std::string offset, bpm;
        std::vector<int32_t> times;
        int32_t selected;
    };
    const std::vector<LevelEditorBeatData> two{{0, 120}, {2000, 90}};
    const Case cases[] = {
        {"add before the selected row", two, 1, Action::Add, "1000", "100", {0, 1000, 2000}, 1},
        {"add after the selected row is refused", two, 1, Action::Add, "2500", "100", {0, 2000}, 1},
        {"add at the selected row's time is refused", two, 1, Action::Add, "2000", "100", {0, 2000}, 1},
        {"add at the previous row's time is refused", two, 1, Action::Add, "0", "100", {0, 2000}, 1},
        {"add before the first row", {{1000, 120}}, -1, Action::Add, "500", "100", {500, 1000}, 0},
        {"add to an empty list", {}, -1, Action::Add, "700", "100", {700}, 0},
        {"append after the last", two, 1, Action::AddLast, "2500", "100", {0, 2000, 2500}, 2},
        {"append at the last time is refused", two, 0, Action::AddLast, "2000", "100", {0, 2000}, 0},
        {"append to an empty list", {}, -1, Action::AddLast, "0", "100", {0}, 0},
        {"change within the neighbours", two, 1, Action::Save, "1500", "100", {0, 1500}, 1},
        {"change past the next row is refused", two, 0, Action::Save, "2000", "100", {0, 2000}, 0},
        {"change before the previous row is refused", two, 1, Action::Save, "0", "100", {0, 2000}, 1},
        {"a time that is not a number", two, 1, Action::Add, "10x", "100", {0, 2000}, 1},
        {"a tempo that is not a number", two, 1, Action::Add, "1000", "fast", {0, 2000}, 1},
        {"a tempo of zero", two, 1, Action::AddLast, "3000", "0", {0, 2000}, 1},
        {"a negative tempo", two, 1, Action::Save, "1000", "-60", {0, 2000}, 1},
        {"delete in the middle keeps the place",
         {{0, 120}, {1000, 120}, {2000, 120}},
         1,
         Action::Delete,
         "",
         "",
         {0, 2000},
         1},
        {"delete the last row selects the new last", two, 1, Action::Delete, "", "", {0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetupRig rig(c.beats);
        SetupPanel& panel = rig.panel();
        if (c.select >= 0)
            panel.OnTimingEntrySelected(panel.GetTimingEntries()[static_cast<size_t>(c.select)].get());
        panel.offsetText = c.offset;
        panel.bpmText = c.bpm;
        switch (c.action) {
            case Action::Add:
                panel.OnAddClick();
                break;
            case Action::AddLast:
                panel.OnAddLastClick();
                break;
            case Action::Save:
                panel.OnSaveClick();
                break;
            case Action::Delete:
                panel.OnDeleteClick();
                break;
        }
        EXPECT_EQ(rig.Times(), c.times);
        EXPECT_EQ(panel.GetTimingEntryIndex(), c.selected);
        // One row per point, showing it, and only the selected row marked.
        ASSERT_EQ(panel.GetTimingEntries().size(), c.times.size());
        for (size_t i = 0; i < c.times.size(); ++i) {
            EXPECT_EQ(panel.GetTimingEntries()[i]->offsetText, Utils::FormatTime(c.times[i] / 1000.0));
            EXPECT_EQ(panel.GetTimingEntries()[i]->IsActive(), static_cast<int32_t>(i) == c.selected);
        }
        // The markers follow the points.
        EXPECT_EQ(rig.editor->GetData()->MarkerTimes.back(), c.times.back());
    }
}

TEST(SetupPanelTest, SelectingARowFillsTheFields) {
    SetupRig rig({{0, 120}, {1500, 127.5f}});
    SetupPanel& panel = rig.panel();
    EXPECT_EQ(panel.GetTimingEntryIndex(), 0);  // the first row, when shown
    EXPECT_EQ(panel.offsetText, "0");
    panel.OnTimingEntrySelected(panel.GetTimingEntries()[1].get());
    EXPECT_EQ(panel.offsetText, "1500");
    EXPECT_EQ(panel.bpmText, "127.5");
    EXPECT_EQ(panel.GetTimingEntries()[1]->bpmText, "127.5");
    EXPECT_EQ(panel.GetTimingEntries()[1]->offsetText, "00:01.500");
    // A row not in the list clears the selection.
    TimingEntry stranger;
    panel.OnTimingEntrySelected(&stranger);
    EXPECT_EQ(panel.GetTimingEntryIndex(), -1);
    EXPECT_FALSE(panel.GetTimingEntries()[1]->IsActive());
}

TEST(SetupPanelTest, DeletingTheOnlyRowLeavesNoSelectionAndTheFieldsAsTheyWere) {
    SetupRig rig({{250, 120}});
    SetupPanel& panel = rig.panel();
    panel.offsetText = "typed";
    panel.bpmText = "text";
    panel.OnDeleteClick();
    EXPECT_TRUE(rig.editor->GetData()->Beats.empty());
    EXPECT_EQ(panel.GetTimingEntryIndex(), -1);
    EXPECT_EQ(panel.offsetText, "typed");
    EXPECT_EQ(panel.bpmText, "text");
    panel.OnDeleteClick();  // nothing selected: nothing happens
    panel.OnSaveClick();
    EXPECT_TRUE(rig.editor->GetData()->Beats.empty());
}

TEST(SetupPanelTest, TheStripShowsEveryBeatToTheSongsEnd) {
    SetupRig rig({{0, 120}});
    rig.editor->GetTrackPanel().Init("song.ogg", EditorRig::Song(10));
    rig.editor->SelectTab(Tab::FILE);
    rig.editor->SelectTab(Tab::SETUP);
    std::vector<double> expected;
    for (int i = 0; i < 20; ++i) expected.push_back(50.0 * i);  // 0 to 950, none at 10 s
    EXPECT_EQ(rig.panel().GetMarkerPositions(), expected);

    // It scrolls with the transport while shown, and not once hidden.
    rig.editor->SeekMusic(0.25);
    EXPECT_DOUBLE_EQ(rig.panel().GetDisplayPosition(), -250.0);
    rig.editor->SelectTab(Tab::FILE);
    rig.editor->SeekMusic(0.5);
    EXPECT_DOUBLE_EQ(rig.panel().GetDisplayPosition(), -250.0);
    rig.editor->SelectTab(Tab::SETUP);  // shown again: at the transport's time at once
    EXPECT_DOUBLE_EQ(rig.panel().GetDisplayPosition(), -500.0);
}

TEST(SetupPanelTest, AnalysedBeatsBecomeTheTimingPoints) {
    engine::MusicAnalysis::Result result;
    // Times truncate to whole ms; a second beat in the same millisecond and a tempo the
    // analysis had not settled give no point.
    result.beats = {{0.4689, 128}, {0.9377, 128}, {0.93779, 128}, {1.2, 0}, {1.4065, 127.5f}};
    testsupport::TempFolder dir;
    SetupRig rig({{0, 60}}, result);
    SetupPanel& panel = rig.panel();
    panel.OnAnalyzeClick();  // no results yet: nothing
    EXPECT_EQ(rig.Times(), std::vector<int32_t>{0});

    EditorRig::WriteSilentWav(dir.File("song.wav"), 2.0);
    ASSERT_TRUE(rig.editor->LoadMusic(dir.File("song.wav")));
    rig.Frame(1.0 / 60);
    ASSERT_NE(rig.editor->GetAnalyzeData(), nullptr);
    panel.OnTimingEntrySelected(nullptr);
    panel.OnAnalyzeClick();
    EXPECT_EQ(rig.Times(), (std::vector<int32_t>{468, 937, 1406}));
    EXPECT_EQ(rig.editor->GetData()->Beats[2].BeatPerMinute, 127.5f);
    EXPECT_EQ(panel.GetTimingEntries().size(), 3u);
    EXPECT_EQ(panel.GetTimingEntryIndex(), 0);
    EXPECT_EQ(rig.editor->GetData()->MarkerTimes.front(), 468);
}

// Runs the song with the metronome at the given frame step and keeps every tick scheduled,
// with the audio clock when it was scheduled.
struct Tick {
    double at, scheduledWhen;
};
std::vector<Tick> RunMetronome(SetupRig& rig, double seconds, double step) {
    std::vector<Tick> ticks;
    TrackPanel& track = rig.editor->GetTrackPanel();
    track.OnPlayClick();
    for (double t = 0; t < seconds; t += step) {
        const double before = rig.panel().GetLastTickDspTime();
        rig.Frame(step);
        const double after = rig.panel().GetLastTickDspTime();
        if (after != before && after >= 0) ticks.push_back({after, track.GetDSPNow()});
    }
    return ticks;
}

TEST(SetupPanelTest, TheMetronomeTicksOnEveryBeatAheadOfTheClock) {
    SetupRig rig({{0, 120}, {2000, 60}});
    rig.editor->GetTrackPanel().Init("song.ogg", EditorRig::Song(5));
    rig.editor->SelectTab(Tab::FILE);
    rig.editor->SelectTab(Tab::SETUP);
    const std::vector<Tick> ticks = RunMetronome(rig, 4.5, 1.0 / 60);
    TrackPanel& track = rig.editor->GetTrackPanel();
    // Beats at 0.5, 1, 1.5, 2, 3 and 4 s (the one at 0 is inside the play lead); past the
    // last point the last tempo goes on.
    const double beats[] = {0.5, 1.0, 1.5, 2.0, 3.0, 4.0};
    ASSERT_EQ(ticks.size(), std::size(beats));
    for (size_t i = 0; i < ticks.size(); ++i) {
        EXPECT_NEAR(ticks[i].at, track.GetDSPTime(beats[i]), 1e-9) << i;
        EXPECT_GT(ticks[i].at, ticks[i].scheduledWhen + SetupPanel::TICK_LEAD) << i;
    }
}

TEST(SetupPanelTest, TheMetronomeNeverTicksTooCloseOrTooLate) {
    // 400 bpm is a beat every 150 ms: at coarse frames a beat is first seen less than the
    // lead ahead and is skipped rather than ticked late.
    SetupRig rig({{0, 400}});
    rig.editor->GetTrackPanel().Init("song.ogg", EditorRig::Song(5));
    rig.editor->SelectTab(Tab::FILE);
    rig.editor->SelectTab(Tab::SETUP);
    for (double step : {1.0 / 60, 1.0 / 240, 0.05}) {
        SCOPED_TRACE(step);
        rig.editor->SeekMusic(0);
        const std::vector<Tick> ticks = RunMetronome(rig, 2.0, step);
        ASSERT_GT(ticks.size(), 5u);
        for (size_t i = 0; i < ticks.size(); ++i) {
            EXPECT_GT(ticks[i].at, ticks[i].scheduledWhen + SetupPanel::TICK_LEAD);
            if (i > 0) {
                EXPECT_GT(ticks[i].at - ticks[i - 1].at, SetupPanel::TICK_LEAD);
            }
        }
    }
}

TEST(SetupPanelTest, TheMetronomeIsSilentWithoutATimingPointOrASong) {
    for (bool withSong : {false, true}) {
        SCOPED_TRACE(withSong);
        SetupRig rig({});
        if (withSong) rig.editor->GetTrackPanel().Init("song.ogg", EditorRig::Song(5));
        EXPECT_TRUE(RunMetronome(rig, 2.0, 1.0 / 60).empty());
        EXPECT_EQ(rig.panel().GetLastTickDspTime(), -1.0);
    }
    // Nor while stopped, and it forgets the last tick then.
    SetupRig rig({{0, 120}});
    rig.editor->GetTrackPanel().Init("song.ogg", EditorRig::Song(5));
    EXPECT_FALSE(RunMetronome(rig, 1.0, 1.0 / 60).empty());
    rig.editor->GetTrackPanel().OnPauseClick();
    rig.Frame(1.0 / 60);
    EXPECT_EQ(rig.panel().GetLastTickDspTime(), -1.0);
}

}  // namespace
}  // namespace LevelEditor
