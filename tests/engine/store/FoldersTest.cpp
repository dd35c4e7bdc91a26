/*
 * Checks which paths Folders returns for given environment variables and explicit overrides. Both
 * are state of the whole process, so each change has to be undone: EnvVar restores a variable at
 * the end of its scope, and the fixture clears the overrides after the test body. Data and cache
 * folders appear on disk once used, while asset folders are only named.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/store/Folders.h"
#include "support/TempDataFolder.h"

namespace fs = std::filesystem;
using engine::Folders;

namespace {

// Sets an environment variable for the test's length.
class EnvVar {
public:
    // The old value is copied before the change because setenv may invalidate the pointer from
    // getenv. A null value unsets the variable. Only the pointer to the name is kept, so the name
    // must outlive the object.
    EnvVar(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~EnvVar() {
        // An old_ without a value means the variable did not exist, which differs from existing
        // but empty, so it is removed again.
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

class FoldersTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(dir_.empty()); }
    void TearDown() override {
        Folders::SetPersistentData("");
        Folders::SetTemporaryCache("");
        Folders::SetStreamingAssets("");
        Folders::SetAssetsRoot("");
    }
    // A plain folder: these tests set the game's folders themselves.
    testsupport::TempFolder scratch_{"folders-test"};
    const std::string& dir_ = scratch_.path();
};

TEST_F(FoldersTest, DataAndCacheFollowTheBaseDirectoryRules) {
    struct Case {
        const char* var;
        const char* homeRelative;
        std::string (*get)();
    };
    const Case kinds[] = {
        {"XDG_DATA_HOME", "/.local/share", &Folders::PersistentData},
        {"XDG_CACHE_HOME", "/.cache", &Folders::TemporaryCache},
    };
    // Keeps the fallback paths inside the scratch folder for the whole loop, so the real home
    // folder is not written to.
    EnvVar home("HOME", (dir_ + "/home").c_str());
    for (auto& k : kinds) {
        SCOPED_TRACE(k.var);
        {
            // The trailing slash must not be doubled in the result.
            EnvVar xdg(k.var, (dir_ + "/xdg/").c_str());
            EXPECT_EQ(k.get(), dir_ + "/xdg/drivegame");
        }
        {
            EnvVar xdg(k.var, "relative/path");  // not absolute: ignored
            EXPECT_EQ(k.get(), dir_ + "/home" + k.homeRelative + "/drivegame");
        }
        {
            EnvVar xdg(k.var, nullptr);
            const std::string expected = dir_ + "/home" + k.homeRelative + "/drivegame";
            EXPECT_EQ(k.get(), expected);
            EXPECT_TRUE(fs::is_directory(expected)) << "created on demand";
        }
    }
}

TEST_F(FoldersTest, OverridesWinAndAnEmptyOverrideRestoresTheDefault) {
    EnvVar xdgData("XDG_DATA_HOME", (dir_ + "/xdg").c_str());
    EnvVar xdgCache("XDG_CACHE_HOME", (dir_ + "/xdgc").c_str());

    // An override is used as given, without its trailing slashes and with no "drivegame" appended,
    // unlike the defaults below.
    Folders::SetPersistentData(dir_ + "/data//");
    Folders::SetTemporaryCache(dir_ + "/cache");
    EXPECT_EQ(Folders::PersistentData(), dir_ + "/data");
    EXPECT_EQ(Folders::TemporaryCache(), dir_ + "/cache");
    EXPECT_TRUE(fs::is_directory(dir_ + "/data"));
    EXPECT_TRUE(fs::is_directory(dir_ + "/cache"));

    Folders::SetPersistentData("");
    Folders::SetTemporaryCache("");
    EXPECT_EQ(Folders::PersistentData(), dir_ + "/xdg/drivegame");
    EXPECT_EQ(Folders::TemporaryCache(), dir_ + "/xdgc/drivegame");
}

TEST_F(FoldersTest, StreamingAssetsSitUnderTheAssetsRoot) {
    EXPECT_EQ(Folders::AssetsRoot(), std::string(DG_ASSETS_DIR));
    EXPECT_EQ(Folders::StreamingAssets(), std::string(DG_ASSETS_DIR) + "/StreamingAssets");

    // No streaming override is set yet, so the path must follow the new root.
    Folders::SetAssetsRoot(dir_ + "/assets/");
    EXPECT_EQ(Folders::StreamingAssets(), dir_ + "/assets/StreamingAssets");
    EXPECT_FALSE(fs::exists(dir_ + "/assets")) << "shipped folders are never created";

    // The root set above is still in force here; the more specific override has to win over it.
    Folders::SetStreamingAssets(dir_ + "/streaming");
    EXPECT_EQ(Folders::StreamingAssets(), dir_ + "/streaming");
}

}  // namespace
