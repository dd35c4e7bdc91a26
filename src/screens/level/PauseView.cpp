/*
 * Connects the pause buttons to a running Music::Level and closes the view before control goes
 * back to it. LinkLevel stores the level through Init; continue, retry and back look it up again
 * on each tap, while settings needs no level.
 */
#include "screens/level/PauseView.h"

#include "flow/GameApplication.h"
#include "gameplay/music/Level.h"
#include "screens/common/ScreenLinks.h"
#include "services/promo/CrossPromo.h"
#include "shell/views/UIManager.h"

DG_REGISTER_COMPONENT(PauseView)

void PauseView::Awake() {
    UIView::Awake();
    screens::OnClick(continueButton, this, &PauseView::OnContinueClick);
    screens::OnClick(retryButton, this, &PauseView::OnRetryClick);
    screens::OnClick(playlistButton, this, &PauseView::OnBackClick);
    screens::OnClick(settingsButton, this, &PauseView::OpenSettings);
}

// The cast gives null for a level that is not a Music::Level, and continue, retry and back then do
// nothing.
void PauseView::LinkLevel(Base::Level& l) { Init(dynamic_cast<Music::Level*>(&l)); }

void PauseView::Init(Music::Level* l) {
    level = engine::Ref<Music::Level>(l);
    screens::Show(continueButton, true);
    GameApplication* app = GameApplication::Instance();
    screens::Show(playlistButton, app && app->HasLevelList());
}

Music::Level* PauseView::GetLevel() const { return level.Get(); }

void PauseView::OnContinueClick() {
    Music::Level* l = level.Get();
    if (!l) return;
    screens::PlaySound(SoundIDs::SFX_SELECT);
    OnClose();
    // The level is called through the local pointer taken before OnClose, so no member of the view
    // is touched once it has closed. Retry and back keep the same order.
    l->Unpause(true);
}

void PauseView::OnRetryClick() {
    Music::Level* l = level.Get();
    if (!l) return;
    screens::PlaySound(SoundIDs::SFX_RETRY);
    OnClose();
    l->Retry();
}

void PauseView::OnBackClick() {
    Music::Level* l = level.Get();
    if (!l) return;
    screens::PlaySound(SoundIDs::SFX_SELECT);
    OnClose();
    l->Back();
}

void PauseView::OpenSettings() {
    screens::PlaySound(SoundIDs::SFX_SELECT);
    if (UIManager* views = UIManager::Instance()) views->PushView("UI/Views/Settings", UILayer::FOREGROUND);
}

void PauseView::OnShown() { UpdateCrossPromoButton(); }

void PauseView::UpdateCrossPromoButton() {
    CrossPromoButton* tile = crossPromoButton.Get();
    Orvane::CrossPromo* promo = Orvane::CrossPromo::Instance();
    if (tile && promo) promo->UpdateButton(*tile, true);
}
