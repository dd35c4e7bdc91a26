/*
 * Runs a countdown that leads to OnRevive, OnReviveFailed or Back on the linked level. The timer
 * and the three buttons share hasEnded: the first to act sets it and the others then return early,
 * so only one of them decides. The countdown stands still until a level is linked.
 */
#include "screens/level/ReviveView.h"

#include <cmath>
#include <string>

#include "engine/core/Time.h"
#include "flow/Game.h"
#include "gameplay/music/Level.h"
#include "screens/common/ScreenLinks.h"

DG_REGISTER_COMPONENT(ReviveView)

void ReviveView::Awake() {
    UIView::Awake();
    screens::OnClick(reviveButton, this, &ReviveView::OnReviveClick);
    screens::OnClick(closeButton, this, &ReviveView::OnCloseClick);
    screens::OnClick(backButton, this, &ReviveView::OnBackClick);
}

void ReviveView::OnLoaded() {
    hasEnded = false;
    // A countdown from zero up never shows -1, so the first display counts as a change and starts
    // the text animation.
    lastActiveTimeInt = -1;
    activeTime = static_cast<float>(countdownTime);
    UpdateCountdownDisplay();
}

void ReviveView::LinkLevel(Base::Level& l) { Init(dynamic_cast<Music::Level*>(&l)); }

void ReviveView::Init(Music::Level* l) { level = engine::Ref<Music::Level>(l); }

Music::Level* ReviveView::GetLevel() const { return level.Get(); }

void ReviveView::Update() {
    if (hasEnded || !level) return;
    // Unscaled time keeps the countdown running even when the game's time scale is zero.
    activeTime -= engine::Time::unscaledDeltaTime();
    if (activeTime <= 0) {
        hasEnded = true;
        screens::SendEvent("revive_timeout");
        // At -0.01 the circle would be filled to 0.99; at 0 it is empty.
        activeTime = 0;
        SetLose();
    }
    UpdateCountdownDisplay();
}

void ReviveView::UpdateCountdownDisplay() {
    // With 4.3 seconds left the text shows 5 and the circle is filled to 0.3. The animation runs
    // only when the whole number changes, the circle moves on every call.
    const int n = static_cast<int>(std::ceil(activeTime));
    if (n != lastActiveTimeInt) {
        if (engine::Animator* a = timeTextAnimator.Get()) a->SetTrigger("Run");
        runCount++;
        lastActiveTimeInt = n;
    }
    if (engine::Text* t = countdownText.Get()) t->SetText(std::to_string(n));
    if (engine::UIImage* c = countdownCircle.Get()) c->SetFillAmount(activeTime - std::floor(activeTime));
}

void ReviveView::OnReviveClick() {
    screens::PlaySound(SoundIDs::SFX_SELECT);
    if (hasEnded || !level) return;
    // Set before the video is asked for, so the countdown cannot run out while it plays.
    hasEnded = true;
    Game* game = Game::Instance();
    // With no rewarded video to offer, the tap counts as a failed revive.
    if (!game || !game->HasRewardedAds()) {
        SetLose();
        return;
    }
    // The video's callbacks can come after the view has gone; through the Ref they then do
    // nothing.
    engine::Ref<ReviveView> self(this);
    game->ShowRewardedVideo(
        [self] {
            if (ReviveView* v = self.Get()) v->SetContinue();
        },
        [self] {
            if (ReviveView* v = self.Get()) v->SetLose();
        });
}

void ReviveView::SetContinue() {
    screens::SendEvent("revive");
    OnClose();
    if (Music::Level* l = level.Get()) l->OnRevive();
}

void ReviveView::SetLose() {
    OnClose();
    if (Music::Level* l = level.Get()) l->OnReviveFailed();
}

void ReviveView::OnCloseClick() {
    screens::PlaySound(SoundIDs::SFX_SELECT);
    if (hasEnded || !level) return;
    hasEnded = true;
    screens::SendEvent("revive_cancel");
    screens::PlaySound(SoundIDs::SFX_RETRY);
    SetLose();
}

void ReviveView::OnBackClick() {
    screens::PlaySound(SoundIDs::SFX_SELECT);
    if (hasEnded || !level) return;
    hasEnded = true;
    // The same event as for the close button, but the level is left through Back instead of being
    // told that the revive failed.
    screens::SendEvent("revive_cancel");
    OnClose();
    if (Music::Level* l = level.Get()) l->Back();
}
