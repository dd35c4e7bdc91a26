#pragma once
// A world on a manual clock (real time moves only when a test says so) with the null
// renderer, whose globals show what the lighting uploaded, and a lighting scene built from
// JSON: a directional light "Sun" pointing straight down and a "Lighting" object with a
// PBRManager over known coefficients and a one-texel cube map.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "gameplay/drive/lighting/PBRManager.h"

namespace lightingtest {

using engine::Json;

// The packing constants, written out as numbers.
constexpr float kC0 = 0.2820948f, kC1 = 0.3257350f, kC2 = 0.2731371f, kC3 = 0.0788479f, kC4 = 0.1365686f;
constexpr float kPi = 3.14159265f;

// Coefficient i of the test data: every channel of every coefficient differs.
inline engine::Vec3 Coeff(int i) {
    const float f = static_cast<float>(i);
    return {0.1f + 0.05f * f, 0.3f - 0.02f * f, 0.6f + 0.03f * f};
}

// The sun's colour and intensity; the modifier "night".
constexpr engine::Color kSunColor{0.8f, 0.5f, 0.02f, 1};
constexpr float kSunIntensity = 2;
constexpr engine::Vec3 kNightScale{0.5f, 0.25f, 2};
constexpr engine::Color kNightLight{0.2f, 0.3f, 1, 1};
constexpr float kNightIntensity = 0.5f;
constexpr engine::Color kNightSky{0.1f, 0.2f, 0.6f, 1};

class LightingRig : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderr(false);
        auto c = std::make_unique<engine::ManualClock>(0.0);
        clock = c.get();
        world = std::make_unique<engine::World>(std::move(c));
        renderSystem = std::make_unique<engine::RenderSystem>(*world, renderer);
        data = std::make_shared<DriveGame::PBRData>();
        for (int i = 0; i < 9; ++i) data->shCoeffs.push_back(Coeff(i));
        std::array<std::vector<uint8_t>, 6> faces;
        for (auto& f : faces) f = {10, 20, 30, 255};
        data->environmentMap = engine::Texture::CubeFromFaces(1, faces);
        engine::Resources::Add<DriveGame::PBRData>("Test/Lighting", data);
    }
    void TearDown() override {
        renderSystem.reset();
        world.reset();
        engine::Resources::Unload("Test/Lighting");
        engine::Log::SetStderr(true);
    }

    static Json ModifierJson(const std::string& name, engine::Vec3 scale, engine::Color light,
                             float intensity, engine::Color sky) {
        return {{"name", name},
                {"colorScale", {scale.x, scale.y, scale.z}},
                {"lightColor", {light.r, light.g, light.b, light.a}},
                {"lightIntensity", intensity},
                {"skyboxColor", {sky.r, sky.g, sky.b, sky.a}}};
    }

    // Loads a lighting scene; patch changes the manager's settings.
    DriveGame::PBRManager* Load(const Json& patch = Json::object(),
                                const std::string& sceneName = "Lighting") {
        Json manager = {{"type", "DriveGame.PBRManager"},
                        {"data", {{"asset", "Test/Lighting"}}},
                        {"envLight", {{"ref", "Sun:Light"}}},
                        {"colorModifiers",
                         {ModifierJson("night", kNightScale, kNightLight, kNightIntensity, kNightSky),
                          ModifierJson("dusk", {1, 0.5f, 0.5f}, {1, 0.4f, 0.2f, 1}, 1, {1, 0.5f, 0.3f, 1})}}};
        manager.merge_patch(patch);
        Json scene = {{"objects",
                       {{{"name", "Sun"},
                         {"transform", {{"rotation", {90, 0, 0}}}},
                         {"components",
                          {{{"type", "Light"},
                            {"lightType", 0},
                            {"color", {kSunColor.r, kSunColor.g, kSunColor.b, 1}},
                            {"intensity", kSunIntensity}}}}},
                        {{"name", "Lighting"}, {"components", {manager}}}}}};
        engine::Scene* s = world->LoadSceneFromText(scene.dump(), sceneName);
        EXPECT_NE(s, nullptr);
        if (!s) return nullptr;
        for (auto* m : world->FindObjectsOfType<DriveGame::PBRManager>())
            if (m->gameObject()->scene() == s) return m;
        return nullptr;
    }

    // Destroys the objects of the manager's scene.
    void Unload(DriveGame::PBRManager* m) {
        for (engine::Object* o : m->gameObject()->scene()->GetRootObjects()) engine::Object::Destroy(o);
        world->Tick();
    }

    engine::Light* Sun() const { return world->FindObjectOfType<engine::Light>(); }
    engine::Vec4 G(const char* name) const { return renderer.Globals().GetVector(name); }
    // Real time since start-up becomes t (seconds).
    void At(double t) {
        clock->Advance(t - clock->Now());
        world->Tick();
    }

    engine::NullRenderer renderer;
    engine::ManualClock* clock = nullptr;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::RenderSystem> renderSystem;
    std::shared_ptr<DriveGame::PBRData> data;
};

}  // namespace lightingtest
