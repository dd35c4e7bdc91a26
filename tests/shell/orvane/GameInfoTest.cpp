// The configuration asset: the shipped one runs offline, and malformed ones are refused.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Numbers.h"
#include "engine/core/Resources.h"
#include "shell/orvane/GameInfo.h"
#include "shell/orvane/Utils.h"

namespace {

TEST(GameInfoTest, TheShippedAssetPointsNowhere) {
    const std::string saved = engine::Resources::AssetsRoot();
    engine::Resources::SetAssetsRoot(DG_ASSETS_DIR);
    engine::Resources::ClearCache();
    auto info = engine::Resources::Load<Orvane::GameInfo>("Config/GameInfo");
    engine::Resources::SetAssetsRoot(saved);
    ASSERT_NE(info, nullptr);
    // No service address: every service request fails at once and the game runs on what
    // it keeps and ships.
    EXPECT_EQ(Orvane::Utils::DecodeBase64(info->apiURL), "");
    EXPECT_TRUE(engine::Numbers::ParseInt(info->buildNumber));
    EXPECT_FALSE(info->buildVersion.empty());
    EXPECT_FALSE(info->remoteConfigAPI.empty());
    EXPECT_FALSE(info->playerAuthAPI.empty());
    EXPECT_FALSE(info->trackingEventAPI.empty());
}

TEST(GameInfoTest, MalformedAssetsAreRefused) {
    engine::Log::SetStderr(false);
    const char* bad[] = {
        "{\"type\":\"GameInfo\",\"apiURL\":5}",
        "{\"type\":\"GameInfo\",\"androidKeystorePass\":\"x\"}",  // no build secrets at run time
        "{\"type\":\"BoolEvent\"}",
        "{\"apiURL\":\"\"}",
        "[1,2]",
        "{\"type\":\"GameInfo\"",
    };
    for (const char* text : bad) {
        engine::LogCapture log;
        EXPECT_EQ(Orvane::GameInfo::FromText(text, "test.json"), nullptr) << text;
        EXPECT_GE(log.Count(engine::LogLevel::Error), 1u) << text;
    }
    auto ok = Orvane::GameInfo::FromText(
        "{\"type\":\"GameInfo\",\"apiURL\":\"aHR0cDovL3gv\",\"buildNumber\":\"7\"}", "test.json");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(Orvane::Utils::DecodeBase64(ok->apiURL), "http://x/");
    engine::Log::SetStderr(true);
}

}  // namespace
