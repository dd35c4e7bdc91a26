/*
 * Jolts the referenced object around the rest position captured on enable, then holds it there
 * once the time has run out.
 */
#include "gameplay/drive/camera/CameraShake.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"

DG_REGISTER_COMPONENT(CameraShake)

void CameraShake::Awake() {
    if (camTransform) return;
    if (engine::Camera* main = engine::Camera::main())
        camTransform = engine::Ref<engine::Object>(main->gameObject());
}

void CameraShake::OnEnable() {
    if (engine::Object* o = camTransform.Get()) originalPos = o->transform().localPosition();
}

void CameraShake::Update() {
    engine::Object* o = camTransform.Get();
    if (!o) return;
    engine::Transform& t = o->transform();
    if (shakeDuration > 0) {
        // The reach is amount times seconds left: 0.7 with 0.5 s to go gives at most 0.35 units.
        const engine::Vec3 target =
            originalPos + engine::Random::insideUnitSphere() * shakeAmount * shakeDuration;
        t.SetLocalPosition(engine::Vec3::LerpUnclamped(t.localPosition(), target, 0.3f));
        shakeDuration -= engine::Time::unscaledDeltaTime() * decreaseFactor;
    } else {
        shakeDuration = 0;
        // Written on idle frames too, so another script's move of this object does not last.
        t.SetLocalPosition(originalPos);
    }
}

void CameraShake::Shake(float amount, float duration) {
    shakeAmount = amount;
    shakeDuration = duration;
}
