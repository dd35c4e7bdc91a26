// The flow controller shows and hides the HUD through the view manager.
#include "support/ViewTestSupport.h"
#include "screens/hud/HUDView.h"
#include "flow/Game.h"

namespace viewtest {
namespace {

class GameHudTest : public ViewsTest {};

TEST_F(GameHudTest, ShowHudPushesTheHudOnTheForegroundAndHideHudPopsIt) {
    // Registers a minimal HUD under this path before ShowHUD is called, so the test does not
    // depend on the shipped template's layout.
    engine::Resources::Add("UI/Views/HUD",
                           engine::Template::FromText(R"({"objects": [{"name": "HUD", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
            {"type": "HUDView"}]}]})",
                                                      "HUD.json"));
    Game* game = engine::Object::Create("Game")->AddComponent<Game>();
    game->ShowHUD();
    auto* hud = dynamic_cast<HUDView*>(game->GetHUD());
    ASSERT_NE(hud, nullptr);
    // The view the game keeps and the one on the manager's layer must be the same object, not two
    // HUDs.
    EXPECT_EQ(manager->GetActiveView<HUDView>(UILayer::FOREGROUND), hud);
    EXPECT_EQ(hud->GetGame(), game);

    game->HideHUD();
    EXPECT_EQ(game->GetHUD(), nullptr);
    EXPECT_TRUE(manager->IsLayerEmpty(UILayer::FOREGROUND));
    // The resource registry is shared by the whole process, so the entry is removed for later
    // tests.
    engine::Resources::Unload("UI/Views/HUD");
}

}  // namespace
}  // namespace viewtest
