// The toolkit demo drawn by the GL renderer. Needs a display (CI runs it under
// xvfb-run); skips without one. The picture is saved to /tmp/ui_toolkit_demo.png.
#include <cstdlib>

#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/Window.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UITestSupport.h"
#include "support/HiddenWindow.h"

namespace uitest {
namespace {

using Pixel = std::array<uint8_t, 4>;

bool Near(Pixel p, Pixel q, int tol) {
    for (int i = 0; i < 3; i++)
        if (std::abs(p[i] - q[i]) > tol) return false;
    return true;
}

TEST(UIPixelTest, DemoViewDrawsImagesSlicesAndText) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << testsupport::kNoDisplay;
    auto window = testsupport::OpenHiddenWindow(270, 480);
    ASSERT_TRUE(window) << testsupport::kNoGLContext;
    GLRenderer renderer(*window);
    World world(std::make_unique<ManualClock>(1.0 / 60));
    RenderSystem rs(world, renderer);
    renderer.BeginFrame();  // takes the window's size

    Object* canvas = Object::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    auto* scaler = canvas->AddComponent<CanvasScaler>();
    scaler->referenceResolution = {540, 960};  // half scale on this window
    auto demo = Resources::Load<Template>("UI/Views/ToolkitDemo");
    ASSERT_TRUE(demo);
    ASSERT_TRUE(world.Instantiate(*demo, &canvas->transform()));

    int w = renderer.ScreenWidth(), h = renderer.ScreenHeight();
    ASSERT_EQ(w, 270);
    auto target = RenderTexture::Create(w, h);
    renderer.BeginFrame();
    EXPECT_GT(UISystem::DrawCanvases(renderer, target, ClearFlags::SolidColor, Color(0, 0, 0, 1)), 8);
    Image img;
    ASSERT_TRUE(renderer.ReadPixels(target, img));
    renderer.EndFrame();
    ASSERT_TRUE(img.SavePng("/tmp/ui_toolkit_demo.png"));

    // Image rows run top first. Canvas point (x, y) of the 540 x 960 layout, origin at
    // the centre, lands at pixel (135 + x / 2, 240 - y / 2).
    auto at = [&](float x, float y) {
        return img.At(static_cast<int>(135 + x / 2), static_cast<int>(240 - y / 2));
    };
    const Pixel background{0x20, 0x30, 0x4A, 255};
    EXPECT_PRED3(Near, at(-250, 400), background, 3);
    // The sliced panel: its fill inside, its dark frame at the edge, its rounded
    // corner letting the background through.
    EXPECT_PRED3(Near, at(-200, 60), (Pixel{0xF0, 0xE6, 0xC8, 255}), 4);
    EXPECT_PRED3(Near, at(-219, 200), (Pixel{0x38, 0x35, 0x2E, 255}), 24);
    EXPECT_PRED3(Near, at(-219, 359), background, 6);
    // The bar: filled 65 % from the left.
    EXPECT_PRED3(Near, at(-170, -40), (Pixel{0x30, 0xC0, 0x50, 255}), 4);
    EXPECT_PRED3(Near, at(170, -40), (Pixel{0x50, 0x50, 0x50, 255}), 4);
    // The timer: three quarters clockwise from the top, the upper-left quarter empty.
    EXPECT_PRED3(Near, at(30, -150), (Pixel{0xF0, 0x80, 0x20, 255}), 4);
    EXPECT_PRED3(Near, at(-30, -210), (Pixel{0xF0, 0x80, 0x20, 255}), 4);
    EXPECT_PRED3(Near, at(-30, -150), background, 4);

    // The title: dark glyphs, the red tagged word and the yellow inline coin.
    int dark = 0, red = 0, yellow = 0;
    for (int y = 240 - 360 / 2; y < 240 - 300 / 2; y++)
        for (int x = 135 - 100; x < 135 + 100; x++) {
            Pixel p = img.At(x, y);
            if (p[0] < 80 && p[1] < 80 && p[2] < 80) dark++;
            if (p[0] > 150 && p[1] < 80 && p[2] < 80) red++;
            if (p[0] > 200 && p[1] > 150 && p[2] < 90) yellow++;
        }
    EXPECT_GT(dark, 30);
    EXPECT_GT(red, 15);
    EXPECT_GT(yellow, 15);
    // The button's label: white glyphs with a black outline on blue.
    int white = 0, black = 0;
    for (int y = 240 + 330 / 2; y < 240 + 370 / 2; y++)
        for (int x = 135 - 40; x < 135 + 40; x++) {
            Pixel p = img.At(x, y);
            if (p[0] > 220 && p[1] > 220 && p[2] > 220) white++;
            if (p[0] < 40 && p[1] < 40 && p[2] < 40) black++;
        }
    EXPECT_GT(white, 15);
    EXPECT_GT(black, 15);
}

}  // namespace
}  // namespace uitest
