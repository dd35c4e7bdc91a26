// The editor root: tabs, the segment-length table, and levels and songs read from and written
// to files, failures included.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "editor/EditorRig.h"
#include "support/TempDataFolder.h"

namespace LevelEditor {
namespace {

using testing::EditorRig;
using Tab = LevelEditor::TabIndex;

// Opened in binary so the bytes compare exactly with Serialize(). A file that cannot be opened
// reads as an empty string, the same as an empty file, so a test that must tell the two apart asks
// the file system as well.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces whatever the file held. The stream closes when the function returns, so the text is on
// hand for a load on the next line.
void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// The tests count on its contents: one timing point at 0, and one note at 500 ms, late enough for
// another note to go in before it.
const char* const LEVEL =
    "[General]\nAudio=song.ogg\nLeadInTime=2000\nVersion=1\n[Beats]\n0,120\n[Notes]\n500,point,1,0\n"
    "[Events]\n1000,checkpoint\n[Tracks]\nStraight,2\n";

TEST(LevelEditorTest, OnlyFileIsUsableUntilALevelExists) {
    EditorRig rig;
    LevelEditor& editor = *rig.editor;
    EXPECT_TRUE(editor.IsTabEnabled(Tab::FILE));
    EXPECT_FALSE(editor.IsTabEnabled(Tab::SETUP));
    EXPECT_FALSE(editor.IsTabEnabled(Tab::COMPOSE));
    EXPECT_EQ(editor.GetData(), nullptr);
    // Selecting a disabled tab is ignored, so the active tab stays FILE.
    editor.SelectTab(Tab::SETUP);
    EXPECT_EQ(editor.GetActiveTab(), Tab::FILE);

    editor.GetFilePanel().OnNewClick();
    ASSERT_NE(editor.GetData(), nullptr);
    EXPECT_EQ(editor.GetPathText(), "New");
    EXPECT_TRUE(editor.IsTabEnabled(Tab::SETUP));
    EXPECT_TRUE(editor.IsTabEnabled(Tab::COMPOSE));
    editor.SelectTab(Tab::SETUP);
    EXPECT_EQ(editor.GetActiveTab(), Tab::SETUP);
}

TEST(LevelEditorTest, SegmentLengthTable) {
    struct Case {
        const char* what;
        const char* text;
        std::map<std::string, int32_t> times;
        // The default is the first name in the text, not in the map: "straight 2000, jump 1500"
        // gives "straight", although the map sorts "jump" first.
        const char* defaultName;
    };
    const Case cases[] = {
        {"pairs on lines", "straight 2000\njump 1500\n", {{"straight", 2000}, {"jump", 1500}}, "straight"},
        {"any blanks between", "  a 10\r\n\r\nb   20 ", {{"a", 10}, {"b", 20}}, "a"},
        {"an odd last piece", "a 10 b", {{"a", 10}}, "a"},
        {"a name given twice keeps the first", "a 10 a 20", {{"a", 10}}, "a"},
        {"a length not whole stops the table", "a 10 b 1.5 c 30", {{"a", 10}}, "a"},
        {"an empty table", "", {}, "default"},
        {"one piece only", "a", {}, "default"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditorRig rig(c.text);
        EXPECT_EQ(rig.editor->GetSegmentTimes(), c.times);
        EXPECT_EQ(rig.editor->GetDefaultSegmentName(), c.defaultName);
        // A name without an entry gets 1000, whether the table is full, cut short or empty.
        EXPECT_EQ(rig.editor->GetSegmentTime("not in the table"), 1000);
    }
}

TEST(LevelEditorTest, LoadEditSaveAndLoadAgain) {
    testsupport::TempFolder dir;
    const std::string path = dir.File("level.txt");
    WriteFile(path, LEVEL);
    EditorRig rig;
    LevelEditor& editor = *rig.editor;
    ASSERT_TRUE(editor.LoadData(path));
    EXPECT_EQ(editor.GetPathText(), path);
    EXPECT_TRUE(editor.IsTabEnabled(Tab::COMPOSE));
    LevelEditorData* data = editor.GetData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->MarkerTimes, std::vector<int32_t>{0});
    ASSERT_EQ(data->Notes.size(), 1u);

    // Earlier than the note at 500 ms already in the level, so after saving and loading it has to
    // come out as Notes[0].
    auto note = std::make_shared<LevelEditorNoteData>();
    note->Name = "obstacle";
    note->Time = 250;
    note->Lane = 2;
    data->AddNote(note);
    // Pushed straight into the list, with no marker update here. The marker at 4000 is looked for
    // only in the level read back, whose markers come from the loaded timing points.
    data->Beats.push_back({4000, 90});
    editor.GetFilePanel().OnSaveClick();
    EXPECT_FALSE(editor.GetFilePanel().LastFailed()) << editor.GetFilePanel().GetStatus();

    // A second editor shares no memory with the first, so whatever it shows came through the file.
    EditorRig again;
    ASSERT_TRUE(again.editor->LoadData(path));
    const LevelEditorData* read = again.editor->GetData();
    EXPECT_EQ(read->Serialize(), data->Serialize());
    EXPECT_EQ(read->SongPath, "song.ogg");
    ASSERT_EQ(read->Notes.size(), 2u);
    EXPECT_EQ(read->Notes[0]->Name, "obstacle");
    EXPECT_EQ(read->MarkerTimes.back(), 4000);
}

TEST(LevelEditorTest, AFailedLoadKeepsTheLevelAndThePath) {
    testsupport::TempFolder dir;
    const std::string good = dir.File("good.txt");
    const std::string bad = dir.File("bad.txt");
    WriteFile(good, LEVEL);
    // The timing point is valid and the error comes later, at "left" where a number belongs. A
    // load that filled the open level while reading would already have changed it by then.
    WriteFile(bad, "[Beats]\n0,120\n[Notes]\n100,point,left,0\n");
    std::filesystem::create_directory(dir.File("folder"));
    const std::string cases[] = {bad, dir.File("missing.txt"), dir.File("folder")};
    for (const std::string& failing : cases) {
        SCOPED_TRACE(failing);
        EditorRig rig;
        LevelEditor& editor = *rig.editor;
        ASSERT_TRUE(editor.LoadData(good));
        // Kept as a pointer: the check below wants the very same object still open, not an equal
        // copy.
        const LevelEditorData* before = editor.GetData();
        std::string error;
        EXPECT_FALSE(editor.LoadData(failing, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(editor.GetFilePath(), good);
        EXPECT_EQ(editor.GetPathText(), good);
        EXPECT_EQ(editor.GetData(), before);
        // So Save writes the level that is open over its own file, and the failed one is untouched.
        editor.GetFilePanel().OnSaveClick();
        EXPECT_EQ(ReadFile(good), before->Serialize());
        if (failing == bad) {
            EXPECT_EQ(ReadFile(bad), "[Beats]\n0,120\n[Notes]\n100,point,left,0\n");
        }
    }
}

TEST(LevelEditorTest, SavingReportsFailureAndKeepsThePath) {
    testsupport::TempFolder dir;
    EditorRig rig;
    LevelEditor& editor = *rig.editor;
    FilePanel& panel = editor.GetFilePanel();
    panel.OnSaveClick();  // no level, no path: nothing
    EXPECT_TRUE(panel.GetStatus().empty());
    panel.OnNewClick();
    panel.OnSaveClick();  // a new level has no path yet: nothing
    // The text is still the one OnNewClick left, which shows that Save did not even report
    // anything.
    EXPECT_EQ(panel.GetStatus(), "New level");

    // An empty level is not one the game plays: the first save only warns.
    panel.pathField = dir.File("no such folder/level.txt");
    panel.OnSaveAsClick();
    EXPECT_TRUE(panel.LastFailed());
    // All the causes are listed in one status, joined by semicolons.
    EXPECT_NE(panel.GetStatus().find("no timing point; no note; no road run"), std::string::npos)
        << panel.GetStatus();
    // The second click on the same path gets past the warning and really writes. It then fails
    // because the folder is missing, and the level must not take over a path it was never saved
    // to.
    panel.OnSaveAsClick();
    EXPECT_TRUE(panel.LastFailed());
    EXPECT_NE(panel.GetStatus().find("Could not save"), std::string::npos);
    EXPECT_EQ(editor.GetFilePath(), "");
    EXPECT_EQ(editor.GetPathText(), "New");

    panel.pathField = dir.File("level.txt");
    panel.OnSaveAsClick();  // another file: warned again
    EXPECT_FALSE(std::filesystem::exists(dir.File("level.txt")));
    panel.OnSaveAsClick();
    EXPECT_FALSE(panel.LastFailed()) << panel.GetStatus();
    EXPECT_EQ(editor.GetPathText(), dir.File("level.txt"));
    // An empty level still writes every section heading, along with the default lead-in of 2000.
    EXPECT_EQ(ReadFile(dir.File("level.txt")),
              "[General]\nAudio=\nLeadInTime=2000\nVersion=1\n[Beats]\n[Notes]\n[Events]\n[Tracks]\n");
}

TEST(LevelEditorTest, SavingWarnsOfALevelTheGameWouldRefuse) {
    struct Case {
        const char* what;
        const char* level;
        const char* cause;  // nothing: playable
    };
    const Case cases[] = {
        {"playable", "[Beats]\n0,120\n[Notes]\n0,point,0,0\n[Tracks]\nstraight,1\n", nullptr},
        {"no timing point", "[Notes]\n0,point,0,0\n[Tracks]\nstraight,1\n", "no timing point"},
        {"no note", "[Beats]\n0,120\n[Tracks]\nstraight,1\n", "no note"},
        {"no road", "[Beats]\n0,120\n[Notes]\n0,point,0,0\n", "no road run"},
        {"an unknown kind", "[Beats]\n0,120\n[Notes]\n0,Point,0,0\n[Tracks]\nstraight,1\n",
         "a note of unknown kind \"Point\" at 0 ms"},
        {"no such template", "[Beats]\n0,120\n[Notes]\n0,point,0,0\n[Tracks]\ncurvy,1\n",
         "a road run names no segment template: \"curvy\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempFolder dir;
        WriteFile(dir.File("in.txt"), c.level);
        // The table holds one template, "straight", so a road run naming "curvy" has nothing to
        // match.
        EditorRig rig("straight 2000");
        // Each of these levels loads; being unplayable is reported only on saving.
        ASSERT_TRUE(rig.editor->LoadData(dir.File("in.txt")));
        FilePanel& panel = rig.editor->GetFilePanel();
        // A different file from the one loaded, so its mere existence tells whether the click
        // wrote anything.
        panel.pathField = dir.File("out.txt");
        panel.OnSaveAsClick();
        EXPECT_EQ(std::filesystem::exists(dir.File("out.txt")), c.cause == nullptr);
        if (c.cause) {
            EXPECT_NE(panel.GetStatus().find(c.cause), std::string::npos) << panel.GetStatus();
            panel.OnSaveAsClick();  // asked again: saved as it is
            EXPECT_TRUE(std::filesystem::exists(dir.File("out.txt")));
            EXPECT_EQ(ReadFile(dir.File("out.txt")), rig.editor->GetData()->Serialize());
        }
    }
}

// A level big enough that writing it takes a while, so that kills land inside writes.
std::string BigLevel(EditorRig& rig) {
    rig.editor->CreateData();
    LevelEditorData& data = *rig.editor->GetData();
    data.Beats.push_back({0, 120});
    // Times run from 0 to 1,999,990 ms, already ascending. The parameter texts alone come to
    // 200,000 times 50 characters, about 10 million.
    for (int i = 0; i < 200000; ++i) {
        auto note = std::make_shared<LevelEditorNoteData>();
        note->Name = "point";
        note->Time = i * 10;
        note->Parameters = "a long parameter text that makes every line longer";
        data.Notes.push_back(note);
    }
    return data.Serialize();
}

TEST(LevelEditorTest, AKillDuringSaveLeavesTheOldFileWhole) {
    testsupport::TempFolder dir;
    const std::string path = dir.File("level.txt");
    WriteFile(path, LEVEL);
    EditorRig rig;
    const std::string big = BigLevel(rig);
    // Each round kills a child that saves over and over, a little later than the last; the
    // file must always be the old level or the new one, never a part of either.
    for (int round = 0; round < 12; ++round) {
        const pid_t child = fork();
        // Must come before the kill below: a failed fork gives -1, and kill(-1, SIGKILL) would hit
        // every process this user may signal.
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (;;) {
                // _exit skips destructors and exit handlers, so the child does not tear down the
                // test state it copied from the parent.
                if (!rig.editor->SaveData(path)) _exit(3);
            }
        }
        // From 5 ms in the first round to 5 + 11 * 7 = 82 ms in the last.
        std::this_thread::sleep_for(std::chrono::milliseconds(5 + round * 7));
        kill(child, SIGKILL);
        int status = 0;
        // Waits until the child is really gone, so nothing can still be writing when the file is
        // read.
        waitpid(child, &status, 0);
        // A child whose save failed exits with 3 instead of dying by the signal, and would make
        // the round prove nothing.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child stopped by itself";
        const std::string now = ReadFile(path);
        // Once a save has completed, later rounds start from the big level, so either text is
        // right in any round.
        EXPECT_TRUE(now == LEVEL || now == big) << "round " << round << ": " << now.size() << " bytes";
        EditorRig reader;
        EXPECT_TRUE(reader.editor->LoadData(path));
    }
}

TEST(LevelEditorTest, OpeningASongStartsItsAnalysis) {
    testsupport::TempFolder dir;
    engine::MusicAnalysis::Result result;
    result.beats = {{0.5, 120}, {1.0, 120}};
    // The rig is handed the analysis result in advance, so the test knows which beats must arrive.
    EditorRig rig("", result);
    LevelEditor& editor = *rig.editor;
    FilePanel& panel = editor.GetFilePanel();

    // Only the name says it is a song. The failed open must leave no clip and start no analysis.
    WriteFile(dir.File("noise.ogg"), "not a song at all");
    panel.pathField = dir.File("noise.ogg");
    panel.OnOpenMusicClick();
    EXPECT_TRUE(panel.LastFailed());
    EXPECT_FALSE(editor.GetTrackPanel().HasClip());
    EXPECT_FALSE(editor.IsAnalyzing());

    EditorRig::WriteSilentWav(dir.File("song.wav"), 1.0);

    // There has to be a level before the song is opened, since its SongPath is checked below.
    panel.OnNewClick();
    panel.pathField = dir.File("song.wav");
    panel.OnOpenMusicClick();
    EXPECT_FALSE(panel.LastFailed()) << panel.GetStatus();
    EXPECT_DOUBLE_EQ(editor.GetTrackPanel().GetClipLength(), 1.0);
    EXPECT_EQ(editor.GetTrackPanel().GetSongPath(), dir.File("song.wav"));
    // The level stores the bare file name, while the track panel keeps the full path.
    EXPECT_EQ(editor.GetData()->SongPath, "song.wav");
    EXPECT_TRUE(editor.IsAnalyzing());
    EXPECT_EQ(editor.GetAnalyzeData(), nullptr);
    // The result is taken over during a frame: until one has run, the analysis counts as running
    // and there is no data.
    rig.Frame(1.0 / 60);
    EXPECT_FALSE(editor.IsAnalyzing());
    ASSERT_NE(editor.GetAnalyzeData(), nullptr);
    EXPECT_EQ(editor.GetAnalyzeData()->beats.size(), 2u);
}

}  // namespace
}  // namespace LevelEditor
