/*
 * Checks the game's key-value store, a thin layer over the engine's shared Preferences. Values are
 * written through one layer and read through the other, which shows how they are stored and where
 * the two layers treat an empty key differently. Each test gets its own temporary data folder, so
 * nothing carries over from one test to the next.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/Preferences.h"
#include "shell/orvane/OfflineData.h"
#include "support/TempDataFolder.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::Preferences;
using Orvane::OfflineData;

namespace {

class OfflineDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderr(false);
        data_.emplace("offline-test");
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
        // folder.
        ASSERT_FALSE(data_->path().empty());
        path_ = data_->PreferencesFile();
    }
    // Resetting the optional ends the folder's life here and not when the fixture is destroyed.
    void TearDown() override {
        data_.reset();
        engine::Log::SetStderr(true);
    }
    std::optional<testsupport::TempDataFolder> data_;
    std::string path_;  // the shared store's file
};

TEST_F(OfflineDataTest, BooleansAreStoredAsOneAndZero) {
    OfflineData::SetBool("on", true);
    OfflineData::SetBool("off", false);
    // The default of -1 tells a stored 0 from a key that is missing.
    EXPECT_EQ(Preferences::Shared().GetInt("on", -1), 1);
    EXPECT_EQ(Preferences::Shared().GetInt("off", -1), 0);
    // Each default is the opposite of the stored value, so an answer taken from the default would
    // fail.
    EXPECT_TRUE(OfflineData::GetBool("on", false));
    EXPECT_FALSE(OfflineData::GetBool("off", true));

    Preferences::Shared().SetInt("two", 2);
    EXPECT_FALSE(OfflineData::GetBool("two", true));  // only 1 is true
    EXPECT_TRUE(OfflineData::GetBool("missing", true));
    EXPECT_FALSE(OfflineData::GetBool("missing", false));
}

TEST_F(OfflineDataTest, SetWithAnEmptyKeyLogsOneLineAndStoresNothing) {
    // `set` calls one typed setter with an empty key, and `line` is the whole text it must log,
    // which names that setter.
    struct Case {
        const char* name;
        std::function<void()> set;
        const char* line;
    };
    const Case cases[] = {
        {"string", [] { OfflineData::SetString("", "x"); },
         "[Orvane]OrvaneOfflineData - SetString: Key can't null"},
        {"int", [] { OfflineData::SetInt("", 3); }, "[Orvane]OrvaneOfflineData - SetInt: Key can't null"},
        {"float", [] { OfflineData::SetFloat("", 1.5f); },
         "[Orvane]OrvaneOfflineData - SetFloat: Key can't null"},
        {"bool", [] { OfflineData::SetBool("", true); },
         "[Orvane]OrvaneOfflineData - SetBool: Key can't null"},
    };
    for (auto& c : cases) {
        LogCapture log;
        c.set();
        auto lines = log.Lines();
        ASSERT_EQ(lines.size(), 1u) << c.name;
        EXPECT_EQ(lines[0].level, LogLevel::Error) << c.name;
        EXPECT_EQ(lines[0].text, c.line);
        // Asked of the engine store directly, because the game's getters would hide a stored value
        // behind the default.
        EXPECT_FALSE(Preferences::Shared().HasKey("")) << c.name;
    }
}

TEST_F(OfflineDataTest, GetWithAnEmptyKeyAnswersTheDefaultWhateverIsStored) {
    // The engine store accepts the empty key; the game's store never reads it.
    Preferences::Shared().SetString("", "stored");
    LogCapture log;
    EXPECT_EQ(OfflineData::GetString("", "d"), "d");
    // A value goes in under the empty key before the getter is asked, so a getter that did read it
    // would answer 5 and not 7. GetBool would likewise answer false, as 5 is not 1.
    Preferences::Shared().SetInt("", 5);
    EXPECT_EQ(OfflineData::GetInt("", 7), 7);
    EXPECT_TRUE(OfflineData::GetBool("", true));
    Preferences::Shared().SetFloat("", 5.0f);
    EXPECT_EQ(OfflineData::GetFloat("", 0.5f), 0.5f);
    // Setters complain about an empty key, but getters return the default without logging.
    EXPECT_EQ(log.Lines().size(), 0u);
    // ContainsKey and ClearKey pass the key through.
    EXPECT_TRUE(OfflineData::ContainsKey(""));
    OfflineData::ClearKey("");
    EXPECT_FALSE(OfflineData::ContainsKey(""));
}

TEST_F(OfflineDataTest, ValuesAreOnDiskAsSoonAsTheyAreSet) {
    OfflineData::SetString("ConfigURL", "http://127.0.0.1/config.json");
    OfflineData::SetInt("sign_in_state", 2);
    OfflineData::SetFloat("volume", 0.75f);
    OfflineData::SetBool("flag", true);
    // A second connection sees every value while the first is still open.
    Preferences other(path_);
    EXPECT_EQ(other.GetString("ConfigURL"), "http://127.0.0.1/config.json");
    EXPECT_EQ(other.GetInt("sign_in_state"), 2);
    EXPECT_EQ(other.GetFloat("volume"), 0.75f);
    // The flag was set as a bool and is read here as the integer it is stored as.
    EXPECT_EQ(other.GetInt("flag"), 1);

    OfflineData::ClearKey("sign_in_state");
    EXPECT_FALSE(OfflineData::ContainsKey("sign_in_state"));
    // The answer is the default and not the 2 stored earlier, so the value went together with the
    // key.
    EXPECT_EQ(OfflineData::GetInt("sign_in_state", -1), -1);
}

}  // namespace
