// The file panel's path field and the listing of the folder it points into.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "editor/EditorRig.h"
#include "support/TempDataFolder.h"

namespace LevelEditor {
namespace {

using testing::EditorRig;

std::vector<std::string> Names(const FilePanel& panel) {
    std::vector<std::string> names;
    for (const auto& e : panel.GetListing()) names.push_back((e.isDirectory ? "d:" : "f:") + e.name);
    return names;
}

TEST(FilePanelTest, TheListingFollowsThePathField) {
    testsupport::TempFolder dir;
    namespace fs = std::filesystem;
    fs::create_directories(dir.File("songs/inner"));
    fs::create_directory(dir.File("charts"));
    std::ofstream(dir.File("b.txt")) << "x";
    std::ofstream(dir.File("a.txt")) << "x";
    std::ofstream(dir.File(".level.txt.tmp.1.1")) << "left by a killed save";
    std::ofstream(dir.File("songs/one.ogg")) << "x";

    EditorRig rig;
    FilePanel& panel = rig.editor->GetFilePanel();
    // A folder lists itself; a file, or a name not there yet, lists its folder.
    for (const std::string& field : {dir.path(), dir.File("a.txt"), dir.File("new level.txt")}) {
        SCOPED_TRACE(field);
        panel.pathField = field;
        panel.RefreshListing();
        EXPECT_EQ(Names(panel), (std::vector<std::string>{"d:charts", "d:songs", "f:a.txt", "f:b.txt"}));
    }

    panel.OnEntryClick(1);  // into songs/
    EXPECT_EQ(panel.pathField, dir.File("songs") + "/");
    EXPECT_EQ(Names(panel), (std::vector<std::string>{"d:inner", "f:one.ogg"}));
    panel.OnEntryClick(1);  // a file goes into the field
    EXPECT_EQ(panel.pathField, dir.File("songs/one.ogg"));
    panel.OnEntryClick(9);  // no such entry
    EXPECT_EQ(panel.pathField, dir.File("songs/one.ogg"));
    panel.OnUpClick();
    EXPECT_EQ(panel.pathField, dir.path() + "/");
    EXPECT_EQ(Names(panel).size(), 4u);

    panel.pathField = dir.File("no such folder/x.txt");
    panel.RefreshListing();
    EXPECT_TRUE(panel.GetListing().empty());
}

}  // namespace
}  // namespace LevelEditor
