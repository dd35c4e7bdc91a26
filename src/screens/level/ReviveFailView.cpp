/*
 * Turns each of its two buttons into an outcome for the linked Music::Level: the view closes
 * first, then the level is told. LinkLevel or Init must have run before, as both handlers stop at
 * a missing level.
 */
#include "screens/level/ReviveFailView.h"

#include "gameplay/music/Level.h"
#include "screens/common/ScreenLinks.h"
#include "services/promo/CrossPromo.h"

DG_REGISTER_COMPONENT(ReviveFailView)

void ReviveFailView::Awake() {
    UIView::Awake();
    screens::OnClick(closeButton, this, &ReviveFailView::OnCloseClick);
    screens::OnClick(backButton, this, &ReviveFailView::OnBackClick);
}

void ReviveFailView::LinkLevel(Base::Level& l) { Init(dynamic_cast<Music::Level*>(&l)); }

void ReviveFailView::Init(Music::Level* l) { level = engine::Ref<Music::Level>(l); }

void ReviveFailView::OnCloseClick() {
    screens::PlaySound(SoundIDs::SFX_SELECT);
    Music::Level* l = level.Get();
    // The sound has played by now, but without a level the view stays open, since closing it would
    // leave nobody to carry on.
    if (!l) return;
    OnClose();
    l->OnReviveFailed();
}

void ReviveFailView::OnBackClick() {
    screens::PlaySound(SoundIDs::SFX_SELECT);
    Music::Level* l = level.Get();
    if (!l) return;
    OnClose();
    l->Back();
}

void ReviveFailView::OnShown() { UpdateCrossPromoButton(); }

void ReviveFailView::UpdateCrossPromoButton() {
    CrossPromoButton* tile = crossPromoButton.Get();
    Orvane::CrossPromo* promo = Orvane::CrossPromo::Instance();
    if (tile && promo) promo->UpdateButton(*tile, true);
}
