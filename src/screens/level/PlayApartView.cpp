/*
 * Overrides OnClose to play a sound before the base class closes the view, whoever asks for the
 * close.
 */
#include "screens/level/PlayApartView.h"

#include "screens/common/ScreenLinks.h"

DG_REGISTER_COMPONENT(PlayApartView)

void PlayApartView::Awake() {
    UIView::Awake();
    screens::OnClick(closeButton, this, &PlayApartView::OnClose);
}

void PlayApartView::OnClose() {
    screens::PlaySound(SoundIDs::SFX_BACK);
    UIView::OnClose();
}
