// The small data assets read from their files: the notification texts and the shared
// curve, and a file that names a field they do not have.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "shell/components/AnimationCurveAsset.h"
#include "shell/components/LocalNotificationOV.h"
#include "support/TempDataFolder.h"

namespace {

namespace fs = std::filesystem;

// Points the process-wide assets root at a scratch folder for the length of a test, so that a Load
// by bare name reads the JSON which Put wrote under Resources. Root and cache outlive the test
// object, which is why TearDown clears the one and restores the other.
class DataAssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderr(false);
        ASSERT_FALSE(dir.empty());
        fs::create_directories(dir + "/Resources");
        savedRoot = engine::Resources::AssetsRoot();
        engine::Resources::SetAssetsRoot(dir);
        // The cache is emptied after the root has changed, so a name like Curve is looked up in
        // the scratch folder and not answered with an asset loaded earlier.
        engine::Resources::ClearCache();
    }
    void TearDown() override {
        engine::Resources::ClearCache();
        engine::Resources::SetAssetsRoot(savedRoot);
        engine::Log::SetStderr(true);
    }
    void Put(const std::string& name, const std::string& text) {
        std::ofstream(dir + "/Resources/" + name + ".json") << text;
    }
    // A plain folder: an assets root, not game data.
    testsupport::TempFolder scratch{"assets-test"};
    // Refers into scratch, so scratch has to be declared first: members are initialised in
    // declaration order.
    const std::string& dir = scratch.path();
    std::string savedRoot;
};

TEST_F(DataAssetsTest, ReadsTheirFieldsAndRefuseUnknownOnes) {
    Put("Notify", R"({"AlertTitleID": "PUSH_TITLE", "AlertDescriptionID": "PUSH_TEXT"})");
    Put("Curve", R"({"curve": {"keys": [{"time": 0, "value": 0}, {"time": 1, "value": 2}]}})");
    // Differs from the real field AlertTitleID in the case of its last letter alone, so field
    // names must be matched case-sensitively for the refusal.
    Put("Typo", R"({"AlertTitleId": "PUSH_TITLE"})");

    auto n = engine::Resources::Load<LocalNotificationOV>("Notify");
    ASSERT_TRUE(n);
    EXPECT_EQ(n->AlertTitleID, "PUSH_TITLE");
    EXPECT_EQ(n->AlertDescriptionID, "PUSH_TEXT");
    auto c = engine::Resources::Load<AnimationCurveAsset>("Curve");
    ASSERT_TRUE(c);
    ASSERT_EQ(c->curve.length(), 2);
    EXPECT_EQ(c->curve.keys[1].value, 2);

    engine::LogCapture log;
    EXPECT_FALSE(engine::Resources::Load<LocalNotificationOV>("Typo"));
    EXPECT_TRUE(log.Contains("AlertTitleId"));
    EXPECT_FALSE(engine::Resources::Load<AnimationCurveAsset>("Missing"));
}

}  // namespace
