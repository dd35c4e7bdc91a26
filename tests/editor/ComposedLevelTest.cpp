// A level composed from nothing through the editor's panels, saved, and played by the game:
// the editor's whole path from a new file to a chart the game accepts.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "editor/EditorRig.h"
#include "engine/core/Resources.h"
#include "support/TempDataFolder.h"

namespace LevelEditor {
namespace {

using testing::EditorRig;
using Tab = LevelEditor::TabIndex;
using Tool = ComposePanel::ToolType;

TEST(ComposedLevelTest, ANewLevelComposedInTheEditorPlaysInTheGame) {
    testsupport::TempFolder dir;
    auto table = engine::Resources::Load<engine::TextAsset>("Tracks/SegmentLengths.txt");
    ASSERT_TRUE(table) << "the baked segment-length text is missing";
    EditorRig rig(table->text);
    LevelEditor& editor = *rig.editor;
    editor.GetTrackPanel().Init("demo_song_1.ogg", EditorRig::Song(30));
    FilePanel& files = editor.GetFilePanel();
    files.OnNewClick();

    // Timing: one point at the start, 128 bpm.
    editor.SelectTab(Tab::SETUP);
    SetupPanel& setup = editor.GetSetupPanel();
    setup.offsetText = "0";
    setup.bpmText = "128";
    setup.OnAddLastClick();

    editor.SelectTab(Tab::COMPOSE);
    ComposePanel& compose = editor.GetComposePanel();
    compose.distanceScale = 100;
    compose.OnZoomChanged();
    ComposeNoteTrack& notes = compose.GetNoteTrack();
    notes.width = 300;
    notes.PopulateData();
    // Points on the beats of the first eight seconds, walking the lanes.
    compose.ToggleTool(Tool::POINT);
    for (int i = 1; i <= 16; ++i) notes.OnClick({static_cast<float>((i % 3 - 1) * 100), i * 47.0f});
    // A hold line of three notes in the middle lane, closed with "end" in the inspector.
    compose.ToggleTool(Tool::LINE);
    compose.baseIndexInput = "1";
    for (float y : {900.0f, 960.0f, 1020.0f}) notes.OnClick({0, y});
    ASSERT_GE(notes.GetTrackNotes().size(), 19u);
    notes.GetTrackNotes().back()->OnClick();
    compose.GetInspector().GetNotePanel().parametersInput = "end";
    compose.GetInspector().GetNotePanel().OnParametersChanged();
    compose.ToggleTool(Tool::OBSTACLE);
    notes.OnClick({100, 1100});
    // A checkpoint and the road.
    compose.ToggleTool(Tool::EVENT);
    compose.GetEventTrack().OnClick({0, 500});
    compose.ToggleTool(Tool::TRACK);
    for (int i = 0; i < 4; ++i) compose.GetSegmentTrack().OnClick({0, 100000});

    const LevelEditorData& data = *editor.GetData();
    EXPECT_EQ(data.Notes.size(), 20u);
    ASSERT_EQ(data.Tracks.size(), 1u);
    EXPECT_EQ(data.Tracks[0].Name, editor.GetDefaultSegmentName());
    EXPECT_EQ(data.Tracks[0].Count, 4);
    EXPECT_TRUE(editor.CheckPlayable().empty());

    files.pathField = dir.File("composed.txt");
    files.OnSaveAsClick();  // playable: saved at the first press
    ASSERT_FALSE(files.LastFailed()) << files.GetStatus();

    // The game plays it to its end: a win or a loss, not a level it refuses.
    const std::string command = std::string("\"") + DG_PLAY_LEVEL +
                                "\" demo_song_1 normal --headless --bot --quiet --beatmap \"" +
                                files.pathField + "\" > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_TRUE(WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 3)
        << "play-level exit " << WEXITSTATUS(status);
}

}  // namespace
}  // namespace LevelEditor
