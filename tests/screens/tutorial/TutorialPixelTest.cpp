// The tutorial overlay drawn by the GL renderer: the hand where a hint put it (its fingertip
// at the screen point) and the guide text, over nothing else, since the overlay covers the
// level without hiding it. Needs a display (CI runs it under xvfb-run); skips without one.
// The picture is saved to /tmp/tutorial_view.png.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Clock.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Window.h"
#include "engine/ui/UISystem.h"
#include "screens/tutorial/TutorialView.h"
#include "shell/binding/Context.h"
#include "shell/views/UIManager.h"

namespace {

TEST(TutorialPixelTest, TheHandStandsAtItsPointAndTheGuideTextAtTheTop) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: pixel tests need X (run under xvfb-run)";
    engine::WindowConfig cfg;
    cfg.width = 540;
    cfg.height = 960;
    cfg.vsync = false;
    cfg.hidden = true;
    auto window = engine::Window::Create(cfg);
    ASSERT_TRUE(window) << "a display but no OpenGL 3.3 context";
    engine::GLRenderer renderer(*window);
    engine::World world(std::make_unique<engine::ManualClock>(1.0 / 60));
    engine::RenderSystem rs(world, renderer);
    renderer.BeginFrame();
    Context::Init();
    auto t = engine::Resources::Load<engine::Template>("UI/UIManager");
    ASSERT_TRUE(t);
    ASSERT_TRUE(world.Instantiate(*t));
    UIManager* manager = UIManager::Instance();
    ASSERT_NE(manager, nullptr);
    world.Tick();
    manager->PushView("UI/Views/Tutorial", UILayer::FOREGROUND);
    auto* view = manager->GetActiveView<TutorialView>(UILayer::FOREGROUND);
    ASSERT_NE(view, nullptr);
    // Screen points from the bottom left, in pixels.
    view->ShowHandTap({135, 240});
    view->ShowGuideText("Tap here");
    for (int i = 0; i < 10; i++) world.Tick();

    auto target = engine::RenderTexture::Create(540, 960);
    renderer.BeginFrame();
    engine::UISystem::DrawCanvases(renderer, target, engine::ClearFlags::SolidColor,
                                   engine::Color(1, 0, 1, 1));
    engine::Image img;
    ASSERT_TRUE(renderer.ReadPixels(target, img));
    renderer.EndFrame();
    ASSERT_TRUE(img.SavePng("/tmp/tutorial_view.png"));
    // Rows of the picture run from the top.
    auto drawn = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; y++)
            for (int x = x0; x < x1; x++) {
                auto p = img.At(x, y);
                n += (p[0] < 200 || p[1] > 60 || p[2] < 200) ? 1 : 0;
            }
        return n;
    };
    const int handTop = 960 - 240;
    EXPECT_GT(drawn(105, handTop - 20, 205, handTop + 90), 1500)
        << "the hand below and right of its fingertip";
    EXPECT_EQ(drawn(300, 400, 540, 700), 0) << "nothing but the hand and the text is drawn";
    EXPECT_EQ(drawn(0, 0, 540, 100), 0);
    EXPECT_GT(drawn(60, 170, 480, 270), 200) << "the guide text near the top";
}

}  // namespace
