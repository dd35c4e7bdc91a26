#pragma once
// The end-of-game screen ("UI/Views/EndGame", pushed by Game::ShowEndGame; no flow of the
// game opens it): a notice with a promotion tile, closed by its button.
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "screens/widgets/CrossPromoButton.h"
#include "shell/views/UIView.h"

class EndGameView : public UIView {
    DG_COMPONENT("EndGameView")
public:
    engine::Ref<CrossPromoButton> crossPromoButton;
    engine::Ref<engine::Object> closeButton;

    template <class V>
    void Fields(V& v) {
        UIView::Fields(v);
        v("crossPromoButton", crossPromoButton);
        v("closeButton", closeButton);
    }

    void Awake() override;
    // Fills the tile with the next promotion each time the screen shows.
    void OnShown() override;
    void UpdateCrossPromoButton();
};
