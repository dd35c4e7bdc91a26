// The HUD drawn by the GL renderer with a combo and a multiplier up: where each digit image
// is, the screen shows that glyph's picture in the display's colour over what is behind it
// (drawn first without the numbers), not a filled box. Needs a display (CI runs it under xvfb-run); skips
// without one. The picture is saved to /tmp/hud_view.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Window.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "screens/hud/HudOnCanvas.h"
#include "support/HiddenWindow.h"

namespace {

using engine::Color;

// What a digit image should put on a screen pixel: its sprite sampled there as the GPU
// samples it (bilinear over the straight colours), tinted by the image's colour and laid
// over what is under it.
Color Expected(const engine::UIImage& img, const engine::Rect& onScreen, float x, float y, Color under) {
    const engine::Sprite& s = *img.sprite();
    const engine::Texture& t = *s.texture;
    const float u = s.rect.x + (x - onScreen.x) / onScreen.width * s.rect.width - 0.5f;
    const float v = s.rect.y + (y - onScreen.y) / onScreen.height * s.rect.height - 0.5f;
    const int u0 = static_cast<int>(std::floor(u)), v0 = static_cast<int>(std::floor(v));
    const float fu = u - static_cast<float>(u0), fv = v - static_cast<float>(v0);
    float texel[4] = {0, 0, 0, 0};
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) {
            const auto p =
                t.GetPixel(std::clamp(u0 + i, 0, t.Width() - 1), std::clamp(v0 + j, 0, t.Height() - 1));
            const float k = (i ? fu : 1 - fu) * (j ? fv : 1 - fv);
            for (size_t c = 0; c < 4; ++c) texel[c] += k * static_cast<float>(p[c]) / 255.0f;
        }
    const Color tint = img.color();
    const float a = texel[3] * tint.a;
    return {texel[0] * tint.r * a + under.r * (1 - a), texel[1] * tint.g * a + under.g * (1 - a),
            texel[2] * tint.b * a + under.b * (1 - a), 1};
}

bool Between(std::array<uint8_t, 4> p, Color lo, Color hi, int tol) {
    const float low[3] = {lo.r, lo.g, lo.b}, high[3] = {hi.r, hi.g, hi.b};
    for (size_t i = 0; i < 3; i++) {
        const int v = p[i];
        if (v < static_cast<int>(low[i] * 255 + 0.5f) - tol ||
            v > static_cast<int>(high[i] * 255 + 0.5f) + tol)
            return false;
    }
    return true;
}

bool Near(std::array<uint8_t, 4> p, Color c, int tol) { return Between(p, c, c, tol); }

// How a digit image's pixels compare with its glyph: those that show the glyph as it
// should look, those left as they were behind it, and all looked at. A pixel that also
// lies in another of the number's images is left out (neighbouring cells overlap at their
// clear edges).
struct Comparison {
    int match = 0, untouched = 0, total = 0;
};

Comparison CompareDigit(const engine::Image& shown, const engine::Image& behind, const engine::UIImage& digit,
                        const engine::Rect& r, const std::vector<engine::Rect>& others) {
    Comparison out;
    const int w = shown.Width(), h = shown.Height();
    for (int y = static_cast<int>(r.yMin()); y < static_cast<int>(r.yMax()); ++y)
        for (int x = static_cast<int>(r.xMin()); x < static_cast<int>(r.xMax()); ++x) {
            const engine::Vec2 centre{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            if (x < 0 || y < 0 || x >= w || y >= h) continue;
            if (std::any_of(others.begin(), others.end(),
                            [&](const engine::Rect& o) { return o.Contains(centre); }))
                continue;
            // Screen points are from the bottom; the read-back rows from the top.
            const auto p = shown.At(x, h - 1 - y);
            const auto b = behind.At(x, h - 1 - y);
            const Color under(b[0] / 255.0f, b[1] / 255.0f, b[2] / 255.0f, 1);
            // The renderer's filtering spreads an edge over about a pixel: there the pixel
            // lies between the colours the glyph has within a pixel of it.
            Color lo(1, 1, 1, 1), hi(0, 0, 0, 1);
            for (float dy = -1; dy <= 1; dy += 0.5f)
                for (float dx = -1; dx <= 1; dx += 0.5f) {
                    const Color e = Expected(digit, r, centre.x + dx, centre.y + dy, under);
                    lo = {std::min(lo.r, e.r), std::min(lo.g, e.g), std::min(lo.b, e.b), 1};
                    hi = {std::max(hi.r, e.r), std::max(hi.g, e.g), std::max(hi.b, e.b), 1};
                }
            out.match += Between(p, lo, hi, 24);
            out.untouched += Near(p, under, 8);
            ++out.total;
        }
    return out;
}

// Puts the shipped assets in place for one test and takes them away after.
struct ShippedAssets {
    std::string saved = engine::Resources::AssetsRoot();
    ShippedAssets() {
        engine::Resources::SetAssetsRoot(DG_ASSETS_DIR);
        engine::Resources::ClearCache();
    }
    ~ShippedAssets() {
        engine::Resources::ClearCache();
        engine::Resources::SetAssetsRoot(saved);
    }
};

TEST(HUDPixelTest, TheNumberDisplaysDrawTheirGlyphPictures) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << testsupport::kNoDisplay;
    auto window = testsupport::OpenHiddenWindow(540, 960);
    ASSERT_TRUE(window) << testsupport::kNoGLContext;
    engine::GLRenderer renderer(*window);
    engine::World world(std::make_unique<engine::ManualClock>(1.0 / 60));
    engine::RenderSystem rs(world, renderer);
    renderer.BeginFrame();  // takes the window's size
    ShippedAssets assets;

    HUDView* hud = hudtest::PutHudOnCanvas(world);
    ASSERT_NE(hud, nullptr);
    const int w = renderer.ScreenWidth(), h = renderer.ScreenHeight();
    ASSERT_EQ(w, 540);
    auto target = engine::RenderTexture::Create(w, h);
    auto draw = [&](engine::Image& out) {
        world.Tick();
        renderer.BeginFrame();
        EXPECT_GT(engine::UISystem::DrawCanvases(renderer, target, engine::ClearFlags::SolidColor,
                                                 Color(1, 0, 1, 1)),
                  0);
        EXPECT_TRUE(renderer.ReadPixels(target, out));
        renderer.EndFrame();
    };
    // First what lies behind the numbers (the multiplier's pill, or the clear colour),
    // then the numbers over it.
    hud->comboDisplay->Clear();
    hud->multiplierDisplay->Clear();
    engine::Image behind, img;
    draw(behind);
    hud->ShowCombo(123, false);
    hud->ShowMultiplier(4, false);
    draw(img);
    ASSERT_TRUE(img.SavePng("/tmp/hud_view.png"));

    struct Case {
        const char* what;
        const ComboDisplay* display;
        int glyphs;
    };
    const Case cases[] = {{"combo", hud->comboDisplay.Get(), 4},
                          {"multiplier", hud->multiplierDisplay.Get(), 2}};
    for (const Case& c : cases) {
        ASSERT_NE(c.display, nullptr) << c.what;
        ASSERT_EQ(c.display->NumActiveDigitSlots(), c.glyphs) << c.what;
        std::vector<engine::Rect> rects;
        for (int i = 0; i < c.glyphs; ++i)
            rects.push_back(c.display->ActiveSlot(i)->GetComponent<engine::RectTransform>()->WorldRect());
        for (int i = 0; i < c.glyphs; ++i) {
            const engine::UIImage* digit = c.display->ActiveSlot(i);
            ASSERT_TRUE(digit->sprite() && digit->sprite()->texture) << c.what << " " << i;
            const engine::Rect r = rects[static_cast<size_t>(i)];
            ASSERT_GT(r.width, 8) << c.what << " " << i;
            std::vector<engine::Rect> others = rects;
            others.erase(others.begin() + i);
            const Comparison m = CompareDigit(img, behind, *digit, r, others);
            ASSERT_GT(m.total, 0) << c.what << " " << i;
            EXPECT_GT(m.match, m.total * 0.95) << c.what << " " << i << ": " << m.match << " of " << m.total;
            // The glyph leaves what is behind it showing around and inside it.
            EXPECT_GT(m.untouched, m.total / 10) << c.what << " " << i;
            EXPECT_LT(m.untouched, m.total * 9 / 10) << c.what << " " << i;
        }
    }
}

}  // namespace
