/*
 * Plays the win or lose animation and turns the animator's finish event into a call of
 * OnFinishPlaying. SetActive(true) comes before PlayAnimation, since SetActive(false) also
 * disables the animator.
 */
#include "screens/hud/ResultIcon.h"

#include "engine/core/Object.h"

DG_REGISTER_COMPONENT(ResultIcon)

void ResultIcon::Awake() {
    if (engine::Animator* a = animator.Get()) {
        a->onEvent.Add(this, &ResultIcon::OnAnimatorEvent);
    }
}

void ResultIcon::OnAnimatorEvent(const std::string& name) {
    if (name == FINISH_EVENT) FinishPlayAnimation();
}

void ResultIcon::SetActive(bool value) {
    if (engine::Animator* a = animator.Get()) a->SetEnabled(value);
    gameObject()->SetActive(value);
}

void ResultIcon::PlayAnimation(bool isWin) {
    if (isWin)
        if (engine::ParticleSystemComponent* ps = winPS.Get()) ps->Play();
    if (engine::Animator* a = animator.Get()) a->SetTrigger(isWin ? "Win" : "Lose");
}

void ResultIcon::FinishPlayAnimation() {
    // The owner sets this callback; while it is empty the event is ignored.
    if (OnFinishPlaying) OnFinishPlaying();
}
