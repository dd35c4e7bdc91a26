// The splash drawn by the GL renderer once its fade has run: the styled logo where the logo
// is, the loading indicator below, the background elsewhere. Needs a display (CI runs it
// under xvfb-run); skips without one. The picture is saved to /tmp/splash_view.png.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <set>

#include "engine/core/Clock.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Window.h"
#include "engine/ui/UISystem.h"
#include "shell/views/UIManager.h"
#include "shell/views/UIStyle.h"
#include "support/HiddenWindow.h"

namespace {

using Pixel = std::array<uint8_t, 4>;

bool Near(Pixel p, engine::Color c, int tol) {
    const float want[3] = {c.r, c.g, c.b};
    for (int i = 0; i < 3; i++)
        if (std::abs(p[static_cast<size_t>(i)] - static_cast<int>(want[i] * 255 + 0.5f)) > tol) return false;
    return true;
}

TEST(SplashPixelTest, SplashShowsTheStyledLogoAndTheLoadingIndicator) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << testsupport::kNoDisplay;
    auto window = testsupport::OpenHiddenWindow(540, 960);
    ASSERT_TRUE(window) << testsupport::kNoGLContext;
    engine::GLRenderer renderer(*window);
    engine::World world(std::make_unique<engine::ManualClock>(1.0 / 60));
    engine::RenderSystem rs(world, renderer);
    renderer.BeginFrame();  // takes the window's size
    engine::Time::SetTimeScale(0);

    auto t = engine::Resources::Load<engine::Template>("UI/UIManager");
    ASSERT_TRUE(t);
    ASSERT_TRUE(world.Instantiate(*t));
    UIManager* manager = UIManager::Instance();
    ASSERT_NE(manager, nullptr);
    world.Tick();
    manager->PushView("UI/Views/Splash", UILayer::OVERLAY);
    for (int i = 0; i < 600 && !manager->IsReady(); i++) world.Tick();
    ASSERT_TRUE(manager->IsReady());
    engine::Time::SetTimeScale(1);

    const int w = renderer.ScreenWidth(), h = renderer.ScreenHeight();
    ASSERT_EQ(w, 540);
    auto target = engine::RenderTexture::Create(w, h);
    renderer.BeginFrame();
    EXPECT_GT(engine::UISystem::DrawCanvases(renderer, target, engine::ClearFlags::SolidColor,
                                             engine::Color(1, 0, 1, 1)),
              3);
    engine::Image img;
    ASSERT_TRUE(renderer.ReadPixels(target, img));
    renderer.EndFrame();
    ASSERT_TRUE(img.SavePng("/tmp/splash_view.png"));

    // The 1080 x 1920 layout at half scale: canvas point (x, y), origin at the centre, is
    // pixel (270 + x / 2, 480 - y / 2), rows from the top.
    auto at = [&](float x, float y) {
        return img.At(static_cast<int>(270 + x / 2), static_cast<int>(480 - y / 2));
    };
    auto count = [&](float x0, float y0, float x1, float y1, auto pred) {
        int n = 0;
        for (float y = y0; y < y1; y += 2)
            for (float x = x0; x < x1; x += 2) n += pred(at(x, y)) ? 1 : 0;
        return n;
    };
    auto style = UIStyle::Get();
    const engine::Color background = style->GetColor("background");

    std::set<uint32_t> colours;
    for (int y = 0; y < h; y += 3)
        for (int x = 0; x < w; x += 3) {
            Pixel p = img.At(x, y);
            colours.insert(static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2]);
        }
    EXPECT_GT(colours.size(), 50u) << "not one flat colour";

    // Background in the corners and between the logo and the indicator.
    EXPECT_PRED3(Near, at(-520, 940), background, 3);
    EXPECT_PRED3(Near, at(520, -940), background, 3);
    EXPECT_PRED3(Near, at(0, -380), background, 6);

    // The logo's badge in its colour, and the name's light glyphs over it.
    const engine::Color badge = style->GetColor("logoBadge");
    int badgePixels = count(-450, 20, 450, 300, [&](Pixel p) { return Near(p, badge, 40); });
    int glyphPixels =
        count(-400, 60, 400, 280, [](Pixel p) { return p[0] > 225 && p[1] > 225 && p[2] > 225; });
    EXPECT_GT(badgePixels, 2000);
    EXPECT_GT(glyphPixels, 400);
    EXPECT_EQ(count(-540, -300, 540, -200, [&](Pixel p) { return Near(p, badge, 40); }), 0)
        << "the badge stays where the logo is";

    // The loading indicator's ring below.
    const engine::Color spinner = style->GetColor("spinner");
    EXPECT_GT(count(-80, -640, 80, -480, [&](Pixel p) { return Near(p, spinner, 40); }), 40);
}

}  // namespace
