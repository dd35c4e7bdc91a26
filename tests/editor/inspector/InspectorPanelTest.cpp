// The inspector: one sub-panel for the selection on the tracks, edits written back field by
// field, refused text, and the level-wide note actions.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "editor/EditorRig.h"
#include "support/TempDataFolder.h"

namespace LevelEditor {
namespace {

using testing::EditorRig;
using Tab = LevelEditor::TabIndex;
using Type = InspectorPanel::PanelType;

// A ten second song at 120 bpm with three notes, two events and a road of two runs, drawn and
// ready to be tapped. The records go into the data in time order, so object i on a track stands
// for record i of its list.
struct InspectorRig : EditorRig {
    explicit InspectorRig(engine::MusicAnalysis::Result analysis = {})
        : EditorRig("straight 2000\njump 1500", analysis) {
        editor->GetTrackPanel().Init("song.ogg", Song(10));
        editor->CreateData();
        LevelEditorData& data = *editor->GetData();
        data.Beats = {{0, 120}};
        data.UpdateMarkerTimes();
        for (int32_t t : {500, 1000, 2000}) {
            auto note = std::make_shared<LevelEditorNoteData>();
            note->Name = "point";
            note->Time = t;
            data.Notes.push_back(note);
        }
        for (int32_t t : {1000, 5000}) {
            auto event = std::make_shared<LevelEditorEventData>();
            event->Name = "checkpoint";
            event->Time = t;
            data.Events.push_back(event);
        }
        data.Tracks = {{"straight", 3}, {"jump", 2}};
        // Selecting the tab comes after the records are in, because this is what draws them: the
        // rig makes no PopulateData call and the tests tap the objects at once.
        editor->SelectTab(Tab::COMPOSE);
    }
    ComposePanel& panel() { return editor->GetComposePanel(); }
    InspectorPanel& inspector() { return panel().GetInspector(); }
    LevelEditorData& data() { return *editor->GetData(); }
    // Looks the object up by its present index on each call. An edit can re-sort the notes and
    // rebuild the objects, so a reference should not be kept across one.
    ComposeTrackNote& NoteObject(size_t i) { return *panel().GetNoteTrack().GetTrackNotes()[i]; }
    ComposeTrackEvent& EventObject(size_t i) { return *panel().GetEventTrack().GetTrackEvents()[i]; }
};

// Tapping an object on one track closes the sub-panel open for another and clears that track's
// selection. The reverse must not go too far: a track that clears its own selection may close only
// its own kind of panel.
TEST(InspectorPanelTest, OneSubPanelForTheLatestSelection) {
    InspectorRig rig;
    EXPECT_EQ(rig.inspector().GetPanelType(), Type::NONE);
    rig.EventObject(1).OnClick();
    EXPECT_EQ(rig.inspector().GetPanelType(), Type::EVENT);
    EXPECT_EQ(rig.inspector().GetEventPanel().timeInput, "5000");
    rig.NoteObject(0).OnClick();
    EXPECT_EQ(rig.inspector().GetPanelType(), Type::POINT);
    EXPECT_EQ(rig.inspector().GetNotePanel().timeInput, "500");
    EXPECT_EQ(rig.inspector().GetNotePanel().nameInput, "point");
    // The event panel closed, and with it the event track's selection.
    EXPECT_EQ(rig.inspector().GetEventPanel().GetData(), nullptr);
    EXPECT_EQ(rig.panel().GetEventTrack().GetActiveEvent(), nullptr);
    // Clearing another kind's selection leaves the note panel open.
    rig.panel().GetEventTrack().OnClick({0, 300});
    EXPECT_EQ(rig.inspector().GetPanelType(), Type::POINT);
    rig.panel().GetSegmentTrack().FindComposeTrackSegment(1, 1)->OnClick();
    EXPECT_EQ(rig.inspector().GetPanelType(), Type::SEGMENT);
    EXPECT_EQ(rig.inspector().GetSegmentPanel().nameInput, "jump");
    EXPECT_EQ(rig.panel().GetNoteTrack().GetActiveNote(), nullptr);
    rig.inspector().GetSegmentPanel().Close();
    EXPECT_EQ(rig.inspector().GetPanelType(), Type::NONE);
}

TEST(InspectorPanelTest, NoteFieldsAreWrittenWhenTheyRead) {
    InspectorRig rig;
    rig.NoteObject(0).OnClick();
    InspectorNotePanel& note = rig.inspector().GetNotePanel();
    // The record itself is held, not its index, so it can still be recognised after a new time has
    // moved it in the list.
    const auto record = note.GetData();
    int changes = 0;
    // Counts the record's change notices: refused text must raise none, an accepted edit exactly
    // one.
    record->OnChanged.Add([&] { ++changes; });
    struct Case {
        std::string* input;
        const char* text;
        void (InspectorNotePanel::*handler)();
    };
    // The time and index take whole numbers only, while the lane also takes a fraction, as 1.5
    // below shows. A comma in the name would shift the fields after it, and a line break in the
    // parameters would write a second line that reads as an obstacle at 3000.
    const Case refused[] = {
        {&note.timeInput, "12a", &InspectorNotePanel::OnTimeChanged},
        {&note.indexInput, "1.5", &InspectorNotePanel::OnIndexChanged},
        {&note.laneInput, "left", &InspectorNotePanel::OnLaneChanged},
        {&note.nameInput, "point,2", &InspectorNotePanel::OnNameChanged},
        {&note.parametersInput, "end\n3000,obstacle,1,0", &InspectorNotePanel::OnParametersChanged},
    };
    // Comparing the whole written level shows that a refused edit touched no other field or record
    // either.
    const std::string before = rig.data().Serialize();
    for (const Case& c : refused) {
        *c.input = c.text;
        (note.*c.handler)();
    }
    EXPECT_EQ(rig.data().Serialize(), before);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(note.nameInput, "point");  // refused text gives way to the record's
    EXPECT_EQ(note.parametersInput, "");

    note.timeInput = "1500";
    note.OnTimeChanged();
    EXPECT_EQ(record->Time, 1500);
    EXPECT_EQ(rig.data().Notes[1], record);       // re-sorted between 1000 and 2000
    EXPECT_TRUE(rig.NoteObject(1).IsSelected());  // redrawn, still selected
    note.nameInput = "Any Kind";                  // any other text is a name
    note.OnNameChanged();
    note.laneInput = "1.5";
    note.OnLaneChanged();
    note.indexInput = "-3";
    note.OnIndexChanged();
    note.parametersInput = "end";
    note.OnParametersChanged();
    // One notice for each accepted edit: time, name, lane, index and parameters.
    EXPECT_EQ(changes, 5);
    EXPECT_NE(rig.data().Serialize().find("1500,Any Kind,1.5,-3,end\n"), std::string::npos);

    note.timeInput = "1610";
    note.OnTimeChanged();
    // Divisions are 125 ms apart, so 1610 lies between 1500 and 1625 and goes to 1625, only 15 ms
    // away. The text shown has to follow the record.
    note.Snap();
    EXPECT_EQ(record->Time, 1625);
    EXPECT_EQ(note.timeInput, "1625");
    note.Delete();
    EXPECT_EQ(rig.data().Notes.size(), 2u);
    EXPECT_EQ(rig.inspector().GetPanelType(), Type::NONE);
    EXPECT_EQ(rig.panel().GetNoteTrack().GetTrackNotes().size(), 2u);
}

TEST(InspectorPanelTest, AnEventMovedFirstIsWrittenFirst) {
    InspectorRig rig;
    rig.EventObject(1).OnClick();
    InspectorEventPanel& event = rig.inspector().GetEventPanel();
    event.timeInput = "100";
    // Moving the event from 5000 to 100 puts it ahead of the one at 1000, so the list is re-sorted
    // and the level is written in time order.
    event.OnTimeChanged();
    EXPECT_EQ(rig.data().Events[0]->Time, 100);
    EXPECT_NE(rig.data().Serialize().find("[Events]\n100,checkpoint\n1000,checkpoint\n"), std::string::npos);
    // A comma separates the fields of a written line, so this text is refused and the parameters
    // stay empty.
    event.parametersInput = "a,b";
    event.OnParametersChanged();
    EXPECT_EQ(rig.data().Events[0]->Parameters, "");
    event.nameInput = "set_color";
    event.OnNameChanged();
    event.parametersInput = "dusk";
    event.OnParametersChanged();
    // Parameters add a third field to the line; without them it ends at the name, as
    // 100,checkpoint does above.
    EXPECT_NE(rig.data().Serialize().find("100,set_color,dusk\n"), std::string::npos);
    event.Delete();
    EXPECT_EQ(rig.data().Events.size(), 1u);
    EXPECT_EQ(rig.inspector().GetPanelType(), Type::NONE);
}

TEST(InspectorPanelTest, RenamingAndRemovingRoadPieces) {
    InspectorRig rig;
    ComposeSegmentTrack& track = rig.panel().GetSegmentTrack();
    track.FindComposeTrackSegment(0, 1)->OnClick();  // the middle of straight×3
    InspectorSegmentPanel& piece = rig.inspector().GetSegmentPanel();
    piece.nameInput = "jump";
    // Renaming one piece of a run splits the run: straight×3 becomes straight, jump, straight, and
    // with the jump×2 behind them the road has four runs.
    piece.OnNameChanged();
    // A reference to the live list, so the checks further down see the later edits too.
    const auto& road = rig.data().Tracks;
    ASSERT_EQ(road.size(), 4u);
    EXPECT_EQ(road[1].Name, "jump");
    EXPECT_EQ(road[1].Count, 1);
    EXPECT_EQ(road[2].Name, "straight");
    // Still selected, where it now lies.
    EXPECT_EQ(track.GetActiveRun(), 1);
    EXPECT_EQ(track.GetActiveIndex(), 0);
    EXPECT_TRUE(track.FindComposeTrackSegment(1, 0)->IsSelected());
    piece.nameInput = "a,b";
    piece.OnNameChanged();
    EXPECT_EQ(piece.nameInput, "jump");
    EXPECT_EQ(road.size(), 4u);

    track.FindComposeTrackSegment(3, 1)->OnClick();  // the jump×2 at the end
    // Deleting takes one piece from the run, so the count falls from 2 to 1 and the run stays. The
    // selection is dropped, not passed to a neighbour.
    rig.inspector().GetSegmentPanel().Delete();
    EXPECT_EQ(road.back().Name, "jump");
    EXPECT_EQ(road.back().Count, 1);
    EXPECT_EQ(track.GetActiveRun(), -1);
    EXPECT_EQ(rig.inspector().GetPanelType(), Type::NONE);
}

TEST(InspectorPanelTest, ClearSnapAndFillLeaveNothingStaleSelected) {
    engine::MusicAnalysis::Result analysis;
    // The onset times are in seconds and end up on the 125 ms divisions: 260 ms becomes 250, 740
    // becomes 750, and 1300 becomes 1250, which is nearer than 1375.
    analysis.onsets = {{0.26, 1}, {0.74, 1}, {1.3, 1}};
    testsupport::TempFolder dir;
    {
        EditorRig bare;  // no song: nothing to analyse
        bare.editor->CreateData();
        EXPECT_FALSE(bare.editor->GetComposePanel().GetInspector().AnalyzeNotes());
    }
    InspectorRig rig(analysis);
    // The time is set behind the panel's back, so the tap shows 510 and the open panel must be
    // refreshed once the notes are snapped.
    rig.data().Notes[0]->Time = 510;
    rig.NoteObject(0).OnClick();
    rig.inspector().SnapNotes();
    EXPECT_EQ(rig.data().Notes[0]->Time, 500);
    EXPECT_EQ(rig.inspector().GetNotePanel().timeInput, "500");

    // Despite its name this empties the events as well as the notes.
    rig.inspector().ClearNotes();
    EXPECT_TRUE(rig.data().Notes.empty());
    EXPECT_TRUE(rig.data().Events.empty());
    EXPECT_EQ(rig.inspector().GetPanelType(), Type::NONE);
    EXPECT_TRUE(rig.panel().GetNoteTrack().GetTrackNotes().empty());
    EXPECT_TRUE(rig.panel().GetEventTrack().GetTrackEvents().empty());

    EditorRig::WriteSilentWav(dir.File("song.wav"), 2.0);
    ASSERT_TRUE(rig.editor->LoadMusic(dir.File("song.wav")));
    auto event = std::make_shared<LevelEditorEventData>();
    rig.data().AddEvent(event);
    // AddEvent changes only the data, so the track is rebuilt before its first object is tapped.
    // The event is selected on purpose: filling the level removes it, and its panel has to close.
    rig.panel().GetEventTrack().PopulateData();
    rig.EventObject(0).OnClick();
    ASSERT_TRUE(rig.inspector().AnalyzeNotes());
    EXPECT_TRUE(rig.inspector().IsAnalyzing());
    // The result is taken over during a frame, not inside AnalyzeNotes(), so the analysis counts
    // as running until this call.
    rig.Frame(1.0 / 60);
    EXPECT_FALSE(rig.inspector().IsAnalyzing());
    ASSERT_EQ(rig.data().Notes.size(), 3u);
    EXPECT_EQ(rig.data().Notes[0]->Time, 250);
    EXPECT_EQ(rig.data().Notes[1]->Time, 750);
    EXPECT_EQ(rig.data().Notes[2]->Time, 1250);
    EXPECT_TRUE(rig.data().Events.empty());
    EXPECT_EQ(rig.inspector().GetPanelType(), Type::NONE);
    EXPECT_EQ(rig.panel().GetNoteTrack().GetTrackNotes().size(), 3u);
}

TEST(InspectorPanelTest, ALoadedLevelStartsWithNothingSelected) {
    testsupport::TempFolder dir;
    InspectorRig rig;
    rig.NoteObject(0).OnClick();
    const std::string path = dir.File("level.txt");
    ASSERT_TRUE(rig.editor->SaveData(path));
    // Loading the level just saved brings back the same three notes, so a selection carried over
    // by index or by equal content would show up here.
    ASSERT_TRUE(rig.editor->LoadData(path));
    EXPECT_EQ(rig.inspector().GetPanelType(), Type::NONE);
    EXPECT_EQ(rig.panel().GetNoteTrack().GetActiveNote(), nullptr);
    EXPECT_EQ(rig.panel().GetNoteTrack().GetTrackNotes().size(), 3u);
    for (const auto& n : rig.panel().GetNoteTrack().GetTrackNotes()) EXPECT_FALSE(n->IsSelected());
}

}  // namespace
}  // namespace LevelEditor
