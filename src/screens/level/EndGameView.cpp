/*
 * Connects the close button once in Awake and has CrossPromo refill the promotion tile at each
 * showing.
 */
#include "screens/level/EndGameView.h"

#include "screens/common/ScreenLinks.h"
#include "services/promo/CrossPromo.h"

DG_REGISTER_COMPONENT(EndGameView)

void EndGameView::Awake() {
    UIView::Awake();
    screens::OnClick(closeButton, this, &EndGameView::OnClose);
}

void EndGameView::OnShown() { UpdateCrossPromoButton(); }

void EndGameView::UpdateCrossPromoButton() {
    CrossPromoButton* tile = crossPromoButton.Get();
    Orvane::CrossPromo* promo = Orvane::CrossPromo::Instance();
    // Without a tile or a CrossPromo instance the tile is left alone.
    if (tile && promo) promo->UpdateButton(*tile, true);
}
