/*
 * Drives a view's show and hide animations through animator triggers and tracks whether one is
 * running. PlayShowAnimation and PlayHideAnimation set the flag, and the clip's end event, routed
 * by OnAnimationEvent, clears it through a virtual hook. Closing goes through the manager, not
 * straight to Destroy.
 */
#include "shell/views/UIView.h"

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "shell/views/UIManager.h"

DG_REGISTER_COMPONENT(UIView)

void UIView::Awake() {
    animator = engine::Ref<engine::Animator>(GetComponent<engine::Animator>());
    if (engine::Animator* a = animator.Get()) a->onEvent.Add(this, &UIView::OnAnimationEvent);
}

bool UIView::HasAnimation() const {
    engine::Animator* a = animator.Get();
    return a && a->enabled() && a->controller();
}

void UIView::PlayShowAnimation() {
    // With no usable animator the flag stays untouched, since no clip event would come to clear
    // it.
    if (!HasAnimation()) return;
    // Clears a hide request that is still pending, which could otherwise fire after the show.
    animator->ResetTrigger(HIDE_TRIGGER);
    animator->SetTrigger(SHOW_TRIGGER);
    // Set on request, not on the clip's start event, so IsInAnimation is true at once.
    isInMenuTransision = true;
}

void UIView::PlayHideAnimation() {
    if (!HasAnimation()) return;
    animator->ResetTrigger(SHOW_TRIGGER);
    animator->SetTrigger(HIDE_TRIGGER);
    isInMenuTransision = true;
}

void UIView::OnAnimationEvent(const std::string& name) {
    if (name == "OnStartPlayingAnimShow")
        OnStartPlayingAnimShow();
    else if (name == "OnEndPlayingAnimShow")
        OnEndPlayingAnimShow();
    else if (name == "OnStartPlayingAnimHide")
        OnStartPlayingAnimHide();
    else if (name == "OnEndPlayingAnimHide")
        OnEndPlayingAnimHide();
}

void UIView::OnClose() {
    if (UIManager* m = UIManager::Instance()) m->PopView(this);
}

bool UIView::IsActive() const { return gameObject()->activeSelf(); }

void UIView::SetActive(bool value) { gameObject()->SetActive(value); }

void UIView::Destroy() { engine::Object::Destroy(gameObject()); }

engine::Vec2 UIView::ScreenPointToLocal(float x, float y) const {
    // Stays (0, 0) if there is no rectangle to convert with.
    engine::Vec2 local{0, 0};
    if (const engine::RectTransform* rt = GetComponent<engine::RectTransform>())
        engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, {x, y}, local);
    return local;
}
