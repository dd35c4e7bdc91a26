// The splash: its own fade on real time holds the manager for the whole of it, requests
// made meanwhile wait, and a popped splash goes in the same step.
#include "support/ViewTestSupport.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "shell/views/SplashView.h"

namespace viewtest {
namespace {

class SplashViewTest : public ViewsTest {};

TEST_F(SplashViewTest, FadesLogoThenIntroOnRealTimeWhileRequestsWait) {
    engine::Time::SetTimeScale(0);  // the flow controller is paused while the game starts
    SplashView* splash = nullptr;
    manager->PushView("UI/Views/Splash", UILayer::OVERLAY,
                      [&](UIView* v) { splash = dynamic_cast<SplashView*>(v); });
    auto* made = manager->GetComponentInChildren<SplashView>();
    ASSERT_NE(made, nullptr);
    engine::CanvasGroup* logo = made->logoPanel.Get();
    engine::CanvasGroup* intro = made->introPanel.Get();
    ASSERT_TRUE(logo && intro);
    EXPECT_TRUE(made->IsInAnimation());
    EXPECT_FALSE(logo->gameObject()->activeSelf());

    bool queuedRan = false;
    manager->PushView(AddView("Next", {}), UILayer::FOREGROUND, [&](UIView*) { queuedRan = true; });

    // 0.1 s pass before the logo starts.
    Tick(5);
    EXPECT_FALSE(logo->gameObject()->activeSelf());
    Tick(2);
    ASSERT_TRUE(logo->gameObject()->activeSelf());
    const float startAlpha = logo->alpha;
    EXPECT_LT(startAlpha, 0.05f);
    Tick(30);
    EXPECT_NEAR(logo->alpha, startAlpha + 0.5f, 0.02f) << "half of fadingLogoTime later";
    EXPECT_FALSE(intro->gameObject()->activeSelf());
    Tick(31);
    EXPECT_FLOAT_EQ(logo->alpha, 1.0f);
    ASSERT_TRUE(intro->gameObject()->activeSelf());
    EXPECT_LT(intro->alpha, 0.05f);
    EXPECT_TRUE(manager->IsInTransition());
    EXPECT_FALSE(queuedRan);

    int frames = RunUntilReady(120);
    EXPECT_NEAR(frames, 60, 3) << "the intro takes fadingIntroTime";
    EXPECT_FLOAT_EQ(intro->alpha, 1.0f);
    EXPECT_EQ(splash, made);
    EXPECT_TRUE(queuedRan);

    bool popped = false;
    manager->PopView(UILayer::OVERLAY, [&] { popped = true; });
    EXPECT_TRUE(popped) << "hiding the splash is immediate";
    EXPECT_TRUE(manager->IsLayerEmpty(UILayer::OVERLAY));
}

}  // namespace
}  // namespace viewtest
