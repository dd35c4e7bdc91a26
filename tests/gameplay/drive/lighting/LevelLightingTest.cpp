// The lighting in a driving level: the level adopts and begins the scene's manager and colour
// adder, its "set_color" events set the mood, its sections the added ambient colour, its hit
// targets flash the ambient light, and its end puts the scene back.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/core/Log.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "gameplay/drive/DriveRig.h"
#include "gameplay/drive/lighting/PBRAmbientColorAdder.h"
#include "gameplay/drive/lighting/PBRManager.h"

namespace {

using DriveGame::PBRManager;
using engine::Json;

constexpr float kC0 = 0.2820948f;
constexpr float kPi = 3.14159265f;
constexpr float kL00[3] = {0.2f, 0.4f, 0.6f};  // the loaded L0,0; the other coefficients are 0

class LevelLightingTest : public drivetest::DriveRig {
protected:
    void SetUp() override {
        DriveRig::SetUp();
        renderSystem = std::make_unique<engine::RenderSystem>(*world, renderer);
        data = std::make_shared<DriveGame::PBRData>();
        data->shCoeffs.assign(9, engine::Vec3());
        data->shCoeffs[0] = {kL00[0], kL00[1], kL00[2]};
        std::array<std::vector<uint8_t>, 6> faces;
        for (auto& f : faces) f = {0, 0, 40, 255};
        data->environmentMap = engine::Texture::CubeFromFaces(1, faces);
        engine::Resources::Add<DriveGame::PBRData>("Test/Lighting", data);

        Json flash = drivetest::TargetTemplate("Flash", "DriveGame.BoxTarget", 100);
        flash["objects"][0]["components"][0]["hitLight"] = {{"color", {0, 1, 0, 1}}, {"intensity", 1},
                                                            {"lightType", 0},        {"duration", 1},
                                                            {"fadeInTime", 0},       {"fadeOutTime", 0}};
        AddTemplate("Test/Flash", flash);
    }
    void TearDown() override {
        renderSystem.reset();
        DriveRig::TearDown();
    }

    // The lighting scene, loaded after the level's: a sun, the manager with the mood "night"
    // (SH scale 0.5), and a colour adder of red then blue sections.
    PBRManager* AddLighting() {
        Json scene = {
            {"objects",
             {{{"name", "Sun"},
               {"components", {{{"type", "Light"}, {"color", {1, 0.9, 0.8, 1}}, {"intensity", 1}}}}},
              {{"name", "Lighting"},
               {"components",
                {{{"type", "DriveGame.PBRManager"},
                  {"data", {{"asset", "Test/Lighting"}}},
                  {"envLight", {{"ref", "Sun:Light"}}},
                  {"colorModifiers",
                   {{{"name", "night"},
                     {"colorScale", {0.5, 0.5, 0.5}},
                     {"lightColor", {0.2, 0.2, 1, 1}},
                     {"lightIntensity", 0.5}}}}},
                 {{"type", "PBRAmbientColorAdder"},
                  {"colors", {{1, 0, 0, 1}, {0, 0, 1, 1}}},
                  {"colorIntensity", 1},
                  {"colorTransitionTime", 0},
                  {"pbrManager", {{"ref", "Lighting:DriveGame.PBRManager"}}}}}}}}}};
        EXPECT_TRUE(world->LoadSceneFromText(scene.dump(), "Lighting"));
        return world->FindObjectOfType<PBRManager>();
    }
    float L00(int channel) const {
        static const char* names[3] = {"_RuzizoSHAr", "_RuzizoSHAg", "_RuzizoSHAb"};
        return renderer.Globals().GetVector(names[channel]).w / kC0;
    }

    engine::NullRenderer renderer;
    std::unique_ptr<engine::RenderSystem> renderSystem;
    std::shared_ptr<DriveGame::PBRData> data;
};

TEST_F(LevelLightingTest, TheLevelRunsTheSceneLightingFromBeginToEnd) {
    // Sections of 8 beats (4 s); the mood "night" half a second into the song.
    MakeLevel(Map("9000,point,1,0\n", "T100,1\n", "500,set_color,night\n"), {{"sectionBeatCount", 8}});
    PBRManager* m = AddLighting();
    ASSERT_TRUE(m);
    Start();
    ASSERT_TRUE(level->HasStarted());
    EXPECT_EQ(renderer.Globals().GetTexture("_RuzizoEnvMap"), data->environmentMap);
    // Section 0 adds red (linear 1, intensity 1): pi in L0,0 times the packing's 2 sqrt(pi).
    EXPECT_NEAR(L00(0), kL00[0] + kPi * 2 * 1.7724539f, 1e-3f);
    EXPECT_NEAR(L00(2), kL00[2], 1e-5f);

    ASSERT_TRUE(FrameUntil([&] { return level->GetTrackTime() >= 0.5 && m->IsInTransition(); }));
    ASSERT_TRUE(FrameUntil([&] { return level->GetTrackTime() >= 3.2; }));
    EXPECT_FALSE(m->IsInTransition());
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(L00(c), kL00[c] * 0.5f, 1e-5f) << c;  // the rebuild dropped the red
    engine::Light* sun = world->FindObjectOfType<engine::Light>();
    EXPECT_NEAR(sun->color.r, 0.2f, 1e-6f);
    EXPECT_NEAR(sun->color.b, 1.0f, 1e-6f);
    EXPECT_NEAR(sun->intensity, 0.5f, 1e-6f);

    // Section 1: blue, on the loaded L0,0.
    ASSERT_TRUE(FrameUntil([&] { return level->GetCurrentSectionIndex() == 1; }));
    Frame();
    EXPECT_NEAR(L00(0), kL00[0], 1e-5f);
    EXPECT_NEAR(L00(2), kL00[2] + kPi * 2 * 1.7724539f, 1e-3f);

    level->EndLevel(false);
    EXPECT_FALSE(renderer.Globals().GetTexture("_RuzizoEnvMap"));
    EXPECT_EQ(sun->color, engine::Color(1, 0.9f, 0.8f, 1));
    EXPECT_FLOAT_EQ(sun->intensity, 1);
}

TEST_F(LevelLightingTest, MoodsWithoutALightingManagerAreReportedOnce) {
    engine::LogCapture log;
    MakeLevel(
        Map("9000,point,1,0\n", "T100,1\n", "200,set_color,night\n400,reset_color\n600,set_color,dusk\n"));
    Start();
    ASSERT_TRUE(level->HasStarted());
    ASSERT_TRUE(FrameUntil([&] { return level->GetTrackTime() >= 0.8; }));
    auto lines = log.Lines();
    const auto n = std::count_if(lines.begin(), lines.end(), [](const auto& l) {
        return l.text.find("no lighting manager") != std::string::npos;
    });
    EXPECT_EQ(n, 1);
    EXPECT_TRUE(log.Contains("\"set_color\" at 200 ms"));
}

TEST_F(LevelLightingTest, AHitTargetFlashesTheAmbientLightForItsDuration) {
    MakeLevel(Map("1000,point,1,0\n5000,point,1,0\n"), {{"blockSmallTemplate", {{"asset", "Test/Flash"}}}});
    PBRManager* m = AddLighting();
    ASSERT_TRUE(m);
    Start();
    ASSERT_TRUE(FrameUntil([&] { return level->GetHitTargetCount() == 1; }, 400));
    Frame();
    const float flash = kPi * 2 * 1.7724539f;  // green at intensity 1
    EXPECT_NEAR(L00(1), kL00[1] + flash, 1e-3f);
    EXPECT_EQ(m->GetActiveLightSourceCount(), 1u);
    Seconds(1.0);
    EXPECT_EQ(m->GetActiveLightSourceCount(), 0u);
    EXPECT_NEAR(L00(1), kL00[1], 1e-5f);
}

}  // namespace
