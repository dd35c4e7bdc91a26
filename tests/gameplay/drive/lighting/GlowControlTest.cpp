// Bloom on a camera: the three passes through a quarter and a half image, and, where a display
// is, what they do to pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "gameplay/drive/lighting/GlowControl.h"
#include "support/HiddenWindow.h"

namespace {

using engine::Json;

// The null renderer, keeping a note of every full-screen pass.
class BlitRecorder : public engine::NullRenderer {
public:
    struct Blit {
        const engine::Texture* source;
        int sourceW, sourceH;
        const engine::RenderTexture* dest;
        int destW, destH;
        int pass;
        std::shared_ptr<engine::Texture> bloomTex;
    };
    std::vector<Blit> blits;

protected:
    void BlitImpl(const std::shared_ptr<engine::Texture>& source, engine::RenderTexture* dest,
                  const engine::Material& material, int pass) override {
        blits.push_back({source.get(), source->Width(), source->Height(), dest, dest ? dest->Width() : 0,
                         dest ? dest->Height() : 0, pass, material.GetTexture("_BloomTex")});
    }
};

class GlowControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderr(false);
        world = std::make_unique<engine::World>(std::make_unique<engine::ManualClock>(0.01));
        renderer.SetScreenSize(202, 101);  // odd sizes: the divisions round down
        renderSystem = std::make_unique<engine::RenderSystem>(*world, renderer);
    }
    void TearDown() override {
        renderSystem.reset();
        world.reset();
        engine::Log::SetStderr(true);
    }
    GlowControl* LoadCamera(const Json& glow) {
        Json scene = {
            {"objects",
             {{{"name", "MainCamera"}, {"components", {{{"type", "Camera"}, {"clearFlags", 1}}, glow}}}}}};
        EXPECT_TRUE(world->LoadSceneFromText(scene.dump(), "Glow"));
        return world->FindObjectOfType<GlowControl>(true);
    }

    BlitRecorder renderer;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::RenderSystem> renderSystem;
};

TEST_F(GlowControlTest, TheCameraImageGoesThroughAQuarterAndAHalfImageAndBackWithTheBloom) {
    GlowControl* glow = LoadCamera({{"type", "GlowControl"},
                                    {"BlurAmount", 3},
                                    {"BloomColor", {0.5, 0.6, 0.7, 1}},
                                    {"BloomAmount", 1.5},
                                    {"BloomThreshold", 0.4},
                                    {"glowMaterial", {{"asset", "DriveGame/Materials/Glow"}}}});
    ASSERT_TRUE(glow);
    ASSERT_TRUE(glow->isActiveAndEnabled());
    world->Tick();

    ASSERT_EQ(renderer.blits.size(), 3u);
    const auto& toQuarter = renderer.blits[0];
    const auto& toHalf = renderer.blits[1];
    const auto& combine = renderer.blits[2];
    // The camera drew into an image of the screen's size.
    EXPECT_EQ(toQuarter.sourceW, 202);
    EXPECT_EQ(toQuarter.sourceH, 101);
    EXPECT_EQ(toQuarter.pass, 0);
    EXPECT_EQ(toQuarter.destW, 50);
    EXPECT_EQ(toQuarter.destH, 25);
    EXPECT_EQ(toHalf.source, toQuarter.dest);
    EXPECT_EQ(toHalf.pass, 1);
    EXPECT_EQ(toHalf.destW, 101);
    EXPECT_EQ(toHalf.destH, 50);
    EXPECT_EQ(combine.source, toQuarter.source);
    EXPECT_EQ(combine.pass, 2);
    EXPECT_EQ(combine.dest, nullptr);  // the camera's own target: the screen
    EXPECT_EQ(combine.bloomTex.get(), toHalf.dest);
    EXPECT_FALSE(toQuarter.bloomTex);
    // The temporaries went back to the pool.
    EXPECT_EQ(renderer.Temporaries().InUse(), 0);

    const engine::Material& m = *glow->glowMaterial;
    EXPECT_FLOAT_EQ(m.GetFloat("_BlurAmount"), 3);
    EXPECT_EQ(m.GetColor("_BloomColor"), engine::Color(0.5f, 0.6f, 0.7f, 1));
    EXPECT_FLOAT_EQ(m.GetFloat("_BloomAmount"), 1.5f);
    EXPECT_FLOAT_EQ(m.GetFloat("_Threshold"), 0.4f);
}

TEST_F(GlowControlTest, WithoutAMaterialTheEffectSwitchesOffAndTheCameraDrawsPlainly) {
    engine::LogCapture log;
    GlowControl* glow = LoadCamera({{"type", "GlowControl"}});
    ASSERT_TRUE(glow);
    EXPECT_FALSE(glow->enabled());
    EXPECT_TRUE(log.Contains("glowMaterial"));
    world->Tick();
    EXPECT_TRUE(renderer.blits.empty());
    ASSERT_EQ(renderer.Views().size(), 1u);
    EXPECT_EQ(renderer.Views()[0].target, nullptr);
}

// Pixels: a white square on black glows beyond its edges; a grey square below the threshold
// stays as it is, with no glow.
TEST(GlowControlPixelTest, BrightPartsGlowAndDimPartsDoNot) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << testsupport::kNoDisplay;
    constexpr int kSize = 64;
    auto window = testsupport::OpenHiddenWindow(kSize, kSize);
    if (!window) GTEST_SKIP() << "no GL 3.3 window";
    engine::GLRenderer renderer(*window);
    // Shaders of their own: the shared ones may hold programs of an earlier test's GL context.
    auto shader = [](const char* name) {
        return engine::Shader::Load(engine::Shader::SearchDir() + "/" + name + ".glsl", name);
    };
    {
        engine::World world(std::make_unique<engine::ManualClock>(0.01));
        Json scene = {{"objects",
                       {{{"name", "Cam"},
                         {"components",
                          {{{"type", "GlowControl"},
                            {"BloomThreshold", 0.2},
                            {"BloomAmount", 2},
                            {"glowMaterial", {{"asset", "DriveGame/Materials/Glow"}}}}}}}}}};
        ASSERT_TRUE(world.LoadSceneFromText(scene.dump(), "Glow"));
        GlowControl* glow = world.FindObjectOfType<GlowControl>();
        ASSERT_TRUE(glow);
        glow->glowMaterial = std::make_shared<engine::Material>(shader("Glow"), "glow");

        // Rows from the bottom: white at x, y in [8, 16), grey 0.15 at [40, 56).
        std::vector<uint8_t> px(kSize * kSize * 4, 0);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                uint8_t* p = px.data() + (y * kSize + x) * 4;
                uint8_t v = 0;
                if (x >= 8 && x < 16 && y >= 8 && y < 16) v = 255;
                if (x >= 40 && x < 56 && y >= 40 && y < 56) v = 38;
                p[0] = p[1] = p[2] = v;
                p[3] = 255;
            }
        auto picture = engine::Texture::FromPixels(kSize, kSize, px);
        picture->SetFilter(engine::FilterMode::Point);
        engine::Material copy(shader("Unlit"), "copy");
        auto source = engine::RenderTexture::Create(kSize, kSize, false);
        auto dest = engine::RenderTexture::Create(kSize, kSize, false);

        renderer.BeginFrame();
        renderer.Blit(picture, source, copy);
        glow->OnRenderImage(renderer, source, dest);
        engine::Image img;
        ASSERT_TRUE(renderer.ReadPixels(dest, img));
        renderer.EndFrame();

        // Image rows run top to bottom.
        auto at = [&](int x, int yFromBottom) { return img.At(x, kSize - 1 - yFromBottom); };
        EXPECT_GE(at(12, 12)[0], 250);      // the white square itself
        EXPECT_GT(at(19, 12)[0], 30);       // glow beyond its edge
        EXPECT_GT(at(12, 4)[2], 30);        //   on every side
        EXPECT_NEAR(at(48, 48)[0], 38, 2);  // the grey square is unchanged
        EXPECT_LE(at(37, 48)[0], 2);        //   and has no glow around it
        EXPECT_LE(at(60, 4)[0], 2);         // far from both: black
        EXPECT_EQ(at(60, 4)[3], 255);
    }
}

}  // namespace
