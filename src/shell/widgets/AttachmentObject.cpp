/*
 * Keeps a HUD element over a world object. SetFollowTarget supplies the target and camera, Init
 * the view; each LateUpdate then projects the target to the screen and converts that point into
 * the view's rectangle. If any of the three is gone, the element stays where it was.
 */
#include "shell/widgets/AttachmentObject.h"

#include "engine/core/Object.h"
#include "shell/views/UIView.h"

DG_REGISTER_COMPONENT(AttachmentObject)

void AttachmentObject::Awake() {
    rectTransform = engine::Ref<engine::RectTransform>(GetComponent<engine::RectTransform>());
}

void AttachmentObject::Init(UIView* owner) { hud = engine::Ref<UIView>(owner); }

void AttachmentObject::SetFollowTarget(engine::Transform* target, engine::Camera* camera) {
    followTarget = engine::Ref<engine::Object>(target ? target->gameObject() : nullptr);
    followCamera = engine::Ref<engine::Camera>(camera);
}

void AttachmentObject::SetUnfollow() {
    followTarget.Reset();
    followCamera.Reset();
}

void AttachmentObject::SetUnfollow(engine::Transform* target) {
    // A stale caller cannot cancel a newer target: after following A and then B, SetUnfollow(A)
    // does nothing.
    if (!target || followTarget != target->gameObject()) return;
    SetUnfollow();
}

void AttachmentObject::SetActive(bool value) {
    if (value == isActive) return;
    isActive = value;
    gameObject()->SetActive(value);
}

void AttachmentObject::Destroy() { engine::Object::Destroy(gameObject()); }

void AttachmentObject::LateUpdate() {
    engine::Object* target = followTarget.Get();
    engine::Camera* camera = followCamera.Get();
    UIView* owner = hud.Get();
    if (!target || !camera || !owner) return;
    engine::Vec3 screen = camera->WorldToScreenPoint(target->transform().position());
    // Depth below zero means behind the camera; the position is still updated then.
    SetVisible(screen.z >= 0);
    engine::Vec2 p = owner->ScreenPointToLocal(screen.x, screen.y);
    engine::Transform& t = transform();
    // Only x and y follow the target; the element's own z is kept.
    t.SetLocalPosition({p.x, p.y, t.localPosition().z});
}
