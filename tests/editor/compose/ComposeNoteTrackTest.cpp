// The note track: lanes and note geometry, placing notes with the tools, selection, and
// the hold-line curves through chains of line notes.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "editor/EditorRig.h"

namespace LevelEditor {
namespace {

using testing::EditorRig;
using Tab = LevelEditor::TabIndex;
using Tool = ComposePanel::ToolType;

// Three lanes 300 wide, 100 units a second, 120 bpm from 0.
struct NoteRig : EditorRig {
    NoteRig() {
        editor->GetTrackPanel().Init("song.ogg", Song(10));
        editor->CreateData();
        editor->GetData()->Beats = {{0, 120}};
        editor->GetData()->UpdateMarkerTimes();
        editor->GetComposePanel().distanceScale = 100;
        editor->SelectTab(Tab::COMPOSE);
        track().width = 300;
        track().PopulateData();
    }
    ComposeNoteTrack& track() { return editor->GetComposePanel().GetNoteTrack(); }
    std::shared_ptr<LevelEditorNoteData> Add(const char* kind, int32_t time, float lane, int32_t index = 0,
                                             const char* parameters = "") {
        auto note = std::make_shared<LevelEditorNoteData>();
        note->Name = kind;
        note->Time = time;
        note->Lane = lane;
        note->Index = index;
        note->Parameters = parameters;
        editor->GetData()->Notes.push_back(note);
        return note;
    }
};

TEST(ComposeNoteTrackTest, LanesNotesAndTheLaneATapPicks) {
    NoteRig rig;
    for (float lane : {0.0f, 1.0f, 2.0f}) rig.Add("point", 500, lane);
    rig.track().PopulateData();
    EXPECT_EQ(rig.track().GetDividers(), (std::vector<float>{-50, 50}));
    ASSERT_EQ(rig.track().GetTrackNotes().size(), 3u);
    const float xs[] = {-100, 0, 100};
    for (size_t i = 0; i < 3; ++i) {
        const ComposeTrackNote& note = *rig.track().GetTrackNotes()[i];
        EXPECT_FLOAT_EQ(note.GetPosition().x, xs[i]);
        EXPECT_FLOAT_EQ(note.GetPosition().y, 50);
        EXPECT_FLOAT_EQ(note.GetSize().y, 12.5f);  // a quarter of a 120 bpm beat
    }
    struct Case {
        float x;
        int32_t lane;
    };
    // The width spreads over the lane numbers: the boundaries are not the drawn dividers.
    const Case taps[] = {{-60, 1}, {-80, 0}, {-75, 0}, {75, 2}, {0, 1}, {-150, 0}, {150, 2}};
    for (const Case& c : taps) EXPECT_EQ(rig.track().LaneAt(c.x), c.lane) << c.x;
}

TEST(ComposeNoteTrackTest, ToolsPlaceSnappedNotes) {
    NoteRig rig;
    ComposePanel& panel = rig.editor->GetComposePanel();
    LevelEditorData& data = *rig.editor->GetData();
    rig.track().OnClick({-100, 26});  // no tool: nothing
    EXPECT_TRUE(data.Notes.empty());
    struct Case {
        Tool tool;
        const char* kind;
    };
    const Case cases[] = {{Tool::POINT, "point"}, {Tool::LINE, "line"}, {Tool::OBSTACLE, "obstacle"}};
    panel.baseIndexInput = "7";
    int32_t y = 26;
    for (const Case& c : cases) {
        panel.ToggleTool(c.tool);
        rig.track().OnClick({100, static_cast<float>(y)});
        y += 100;
    }
    ASSERT_EQ(data.Notes.size(), 3u);
    // 260 ms snaps to the quarter at 250; 1260 to 1250; 2260 to 2250.
    EXPECT_EQ(data.Notes[0]->Time, 250);
    EXPECT_EQ(data.Notes[1]->Time, 1250);
    EXPECT_EQ(data.Notes[2]->Time, 2250);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(data.Notes[i]->Name, cases[i].kind);
        EXPECT_EQ(data.Notes[i]->Lane, 2);
        EXPECT_EQ(data.Notes[i]->Index, 7);
        EXPECT_EQ(data.Notes[i]->Parameters, "");
    }
    EXPECT_EQ(rig.track().GetTrackNotes().size(), 3u);
    panel.ToggleTool(Tool::EVENT);  // not a note tool
    rig.track().OnClick({0, 500});
    EXPECT_EQ(data.Notes.size(), 3u);

    // No timing point: no beat to place on.
    data.Beats.clear();
    data.UpdateMarkerTimes();
    panel.ToggleTool(Tool::POINT);
    rig.track().OnClick({0, 500});
    EXPECT_EQ(data.Notes.size(), 3u);
}

TEST(ComposeNoteTrackTest, ATappedNoteIsSelectedUntilTheTrackIsTappedOrHidden) {
    NoteRig rig;
    auto a = rig.Add("point", 500, 0);
    auto b = rig.Add("line", 1000, 2);
    rig.track().PopulateData();
    rig.track().GetTrackNotes()[1]->OnClick();
    EXPECT_EQ(rig.track().GetActiveNote(), b);
    EXPECT_TRUE(rig.track().GetTrackNotes()[1]->IsSelected());
    rig.track().GetTrackNotes()[0]->OnClick();
    EXPECT_EQ(rig.track().GetActiveNote(), a);
    EXPECT_FALSE(rig.track().GetTrackNotes()[1]->IsSelected());
    rig.track().PopulateData();  // a rebuild keeps the selection shown
    EXPECT_TRUE(rig.track().GetTrackNotes()[0]->IsSelected());
    rig.track().OnClick({0, 300});  // no tool: only clears
    EXPECT_EQ(rig.track().GetActiveNote(), nullptr);
    EXPECT_FALSE(rig.track().GetTrackNotes()[0]->IsSelected());
    rig.track().GetTrackNotes()[0]->OnClick();
    rig.editor->SelectTab(Tab::FILE);
    EXPECT_EQ(rig.track().GetActiveNote(), nullptr);
}

TEST(ComposeNoteTrackTest, OnlyTheKnownKindsAreDrawnAnyKindIsKept) {
    NoteRig rig;
    rig.Add("Point", 500, 1);
    rig.Add("point", 600, 1);
    rig.track().PopulateData();
    EXPECT_EQ(rig.track().GetTrackNotes().size(), 1u);
    EXPECT_NE(rig.editor->GetData()->Serialize().find("500,Point,1,0\n"), std::string::npos);
}

// The heights of the curve dots, each chain's dots apart.
std::vector<float> DotHeights(const ComposeNoteTrack& track) {
    std::vector<float> y;
    for (const auto& m : track.GetLineMarkers()) y.push_back(m.GetPosition().y);
    return y;
}

TEST(ComposeNoteTrackTest, AHoldLineEndsAtTheFirstNoteMarkedEnd) {
    NoteRig rig;
    rig.Add("line", 0, 0, 1);
    rig.Add("line", 500, 2, 1, "end");
    rig.Add("line", 1000, 1, 1);  // a chain of its own, of one note: no curve
    rig.track().PopulateData();
    const std::vector<float> y = DotHeights(rig.track());
    ASSERT_GT(y.size(), 2u);
    EXPECT_FLOAT_EQ(y.front(), 0);
    EXPECT_FLOAT_EQ(y.back(), 50);
    // Neighbouring dots along the curve are never further apart than the split distance.
    const auto& dots = rig.track().GetLineMarkers();
    for (size_t i = 1; i < dots.size(); ++i) {
        EXPECT_LE((dots[i].GetPosition() - dots[i - 1].GetPosition()).Length(),
                  rig.track().markerSplitDistance + 1e-3f);
    }
    // The end may stand in a longer word; a first note marked end does not end its own chain.
    NoteRig words;
    words.Add("line", 0, 0, 3, "end");
    words.Add("line", 500, 1, 3, "weekend");
    words.Add("line", 1000, 2, 3);
    words.track().PopulateData();
    EXPECT_FLOAT_EQ(DotHeights(words.track()).back(), 50);
}

TEST(ComposeNoteTrackTest, InterleavedLinesOfTwoIndicesAreTwoCurves) {
    NoteRig rig;
    rig.Add("line", 0, 0, 1);
    rig.Add("line", 500, 2, 2);
    rig.Add("line", 1000, 0, 1);
    rig.Add("line", 1500, 2, 2);
    rig.track().PopulateData();
    // Each chain stands in one lane, so its curve is straight: every dot lies on lane 0 or 2.
    ASSERT_GT(rig.track().GetLineMarkers().size(), 4u);
    for (const auto& m : rig.track().GetLineMarkers()) {
        EXPECT_NEAR(std::abs(m.GetPosition().x), 100, 1e-3) << m.GetPosition().y;
    }
}

TEST(ComposeNoteTrackTest, ASplitDistanceOfZeroOrLessDrawsOnlyTheNotesDots) {
    for (float split : {0.0f, -1.0f, std::nanf("")}) {
        NoteRig rig;
        rig.Add("line", 0, 0, 1);
        rig.Add("line", 5000, 2, 1);
        rig.track().markerSplitDistance = split;
        rig.track().PopulateData();
        EXPECT_EQ(rig.track().GetLineMarkers().size(), 2u) << split;
    }
    // Far apart at a tiny split: the dots stop at their bound.
    NoteRig far;
    far.Add("line", 0, 0, 1);
    far.Add("line", 2000000000, 2, 1);
    far.track().markerSplitDistance = 0.001f;
    far.track().PopulateData();
    EXPECT_LE(far.track().GetLineMarkers().size(), ComposeNoteTrack::MAX_CURVE_MARKERS);
}

TEST(ComposeNoteTrackTest, CurveSegmentsAreUniformCatmullRom) {
    const std::vector<engine::Vec2> points{{0, 0}, {1, 0}, {2, 1}, {4, 1}};
    const ComposeNoteTrack::CurveData c = ComposeNoteTrack::CreateCurveData(points, 0, 0.0f);
    EXPECT_FLOAT_EQ(c.t[1], 1);
    EXPECT_FLOAT_EQ(c.t[2], 2);
    const engine::Vec2 start = c.GetPosition(c.t[1]), end = c.GetPosition(c.t[2]);
    EXPECT_NEAR(start.x, 1, 1e-5);
    EXPECT_NEAR(start.y, 0, 1e-5);
    EXPECT_NEAR(end.x, 2, 1e-5);
    EXPECT_NEAR(end.y, 1, 1e-5);
    // The uniform spline's tangent at a point is half the chord of its neighbours.
    const engine::Vec2 v = c.GetVelocity(c.t[1]);
    EXPECT_NEAR(v.x, 1, 1e-5);
    EXPECT_NEAR(v.y, 0.5, 1e-5);
}

}  // namespace
}  // namespace LevelEditor
