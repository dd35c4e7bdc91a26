// The tests' temporary folders: a scratch folder that goes with everything in it, and the
// data folder that points the game's folders and shared store at itself and, when it goes,
// hands them back to the one around it or to the defaults.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/store/Folders.h"
#include "engine/store/Preferences.h"
#include "support/TempDataFolder.h"

namespace fs = std::filesystem;
using engine::Folders;
using engine::Preferences;
using testsupport::TempDataFolder;
using testsupport::TempFolder;

namespace {

TEST(TempFolderTest, IsFreshAndEmptyAndGoesWithEverythingInIt) {
    // Declared outside the block so that the path can still be checked after the folder object is
    // gone.
    std::string path;
    {
        TempFolder a("temp-folder-test");
        TempFolder b("temp-folder-test");
        path = a.path();
        ASSERT_FALSE(path.empty());
        // Two folders of the same name are alive at once, so the name alone can't be the path;
        // something is added after the prefix checked below.
        EXPECT_NE(a.path(), b.path());
        EXPECT_TRUE(fs::is_directory(path));
        EXPECT_TRUE(fs::is_empty(path));
        // Compares the folders themselves and not their spelling, so a symbolic link or a trailing
        // slash in the temp path does no harm.
        EXPECT_TRUE(fs::equivalent(fs::path(path).parent_path(), fs::temp_directory_path())) << path;
        EXPECT_EQ(fs::path(path).filename().string().rfind("temp-folder-test-", 0), 0u) << path;
        EXPECT_EQ(a.File("x.txt"), path + "/x.txt");
        fs::create_directories(a.File("deep/er"));
        // The unnamed stream closes at the end of the statement, so the file is complete before
        // the folder goes.
        std::ofstream(a.File("deep/er/file")) << "bytes";
    }
    EXPECT_FALSE(fs::exists(path));
}

// Points XDG_DATA_HOME at a scratch folder for the length of a test and puts the caller's value
// back afterwards.
class TempDataFolderTest : public ::testing::Test {
protected:
    // Asking for the default persistent folder creates it: let that happen in scratch space,
    // not in the user's home.
    void SetUp() override {
        ASSERT_FALSE(home_.path().empty());
        // Copied into a string, because the pointer from getenv may not survive the setenv below.
        if (const char* old = std::getenv("XDG_DATA_HOME")) oldXdg_ = old;
        setenv("XDG_DATA_HOME", home_.path().c_str(), 1);
    }
    void TearDown() override {
        // An unset variable has to end up unset again, not set to an empty string; the optional
        // tells the two apart.
        if (oldXdg_)
            setenv("XDG_DATA_HOME", oldXdg_->c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        // Keeps a shared store opened by one test from carrying over into the next.
        Preferences::CloseShared();
    }
    std::string DefaultData() const { return home_.File("drivegame"); }

    TempFolder home_{"temp-data-home"};
    std::optional<std::string> oldXdg_;
};

TEST_F(TempDataFolderTest, IsThePersistentFolderAndHoldsTheSharedStore) {
    std::string path;
    {
        TempDataFolder data("temp-data-test");
        path = data.path();
        ASSERT_FALSE(path.empty());
        EXPECT_EQ(Folders::PersistentData(), path);
        EXPECT_EQ(data.PreferencesFile(), path + "/" + Preferences::kFileName);
        EXPECT_EQ(Preferences::Shared().Path(), data.PreferencesFile());
        ASSERT_TRUE(Preferences::Shared().SetInt("saved", 3));
        // Opened while the shared store is still open, so the value must already be in the file
        // and not wait for a close.
        Preferences other(data.PreferencesFile());
        EXPECT_EQ(other.GetInt("saved"), 3) << "the shared store writes into the folder";
    }
    EXPECT_FALSE(fs::exists(path));
    // With the data folder gone, the path falls back to the one under the scratch home.
    EXPECT_EQ(Folders::PersistentData(), DefaultData());
}

// The inner folder replaces the data folder and the store but inherits the streaming folder until
// it sets its own. When it goes, all three are as the outer one had them.
TEST_F(TempDataFolderTest, NestedFoldersHandBackTheOuterFoldersAndStore) {
    TempFolder shipped("temp-data-streaming");
    TempDataFolder outer("temp-data-outer");
    outer.SetStreamingAssets(shipped.path());
    ASSERT_TRUE(Preferences::Shared().SetInt("outer", 1));
    {
        TempDataFolder inner("temp-data-inner");
        EXPECT_EQ(Folders::PersistentData(), inner.path());
        EXPECT_EQ(Folders::StreamingAssets(), shipped.path()) << "left as the outer one set it";
        EXPECT_FALSE(Preferences::Shared().HasKey("outer")) << "a store of its own";
        inner.SetStreamingAssets(inner.path());
        EXPECT_EQ(Folders::StreamingAssets(), inner.path());
    }
    EXPECT_EQ(Folders::PersistentData(), outer.path());
    EXPECT_EQ(Folders::StreamingAssets(), shipped.path());
    EXPECT_EQ(Preferences::Shared().Path(), outer.PreferencesFile());
    // The value saved before the inner folder existed is found again, so the outer store's
    // contents came back and not just its path.
    EXPECT_EQ(Preferences::Shared().GetInt("outer"), 1);
    { TempDataFolder inner("temp-data-inner"); }
    EXPECT_EQ(Folders::StreamingAssets(), shipped.path()) << "an inner one that set nothing changes nothing";
}

TEST_F(TempDataFolderTest, StreamingAssetsGoBackToTheDefault) {
    // Read before anything overrides it, so the test does not depend on what the default is.
    const std::string defaultStreaming = Folders::StreamingAssets();
    {
        TempDataFolder data("temp-data-test");
        data.SetStreamingAssets(data.path());
        EXPECT_EQ(Folders::StreamingAssets(), data.path());
    }
    EXPECT_EQ(Folders::StreamingAssets(), defaultStreaming);
}

}  // namespace
