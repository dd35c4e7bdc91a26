#pragma once
// The offer screen for a revive that failed ("UI/Views/ReviveFail"; no flow of the game
// opens it): close ends the level as lost, back returns to the song list. Its buttons do
// nothing until a level is linked.
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "gameplay/base/LevelHost.h"
#include "screens/widgets/CrossPromoButton.h"
#include "shell/views/UIView.h"

namespace Music {
class Level;
}

class ReviveFailView : public UIView, public Base::LevelScreen {
    DG_COMPONENT("ReviveFailView")
public:
    engine::Ref<CrossPromoButton> crossPromoButton;
    engine::Ref<engine::Object> closeButton;
    engine::Ref<engine::Object> backButton;

    template <class V>
    void Fields(V& v) {
        UIView::Fields(v);
        v("crossPromoButton", crossPromoButton);
        v("closeButton", closeButton);
        v("backButton", backButton);
    }

    void Awake() override;
    // Fills the tile with the next promotion each time the screen shows.
    void OnShown() override;
    void UpdateCrossPromoButton();
    void LinkLevel(Base::Level& level) override;
    void Init(Music::Level* level);

    void OnCloseClick();
    void OnBackClick();

private:
    engine::Ref<Music::Level> level;
};
