#pragma once
// Jolts a transform's local position, for hits and crashes. The jolt fades with the time
// left and runs on unscaled time, so it plays out while the game is paused. The shaken
// transform should not be one that something else sets every frame (put the camera under
// the rig's object and shake that child).
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

class CameraShake : public engine::Component {
    DG_COMPONENT("CameraShake")
public:
    engine::Ref<engine::Object> camTransform;  // the main camera's when not set
    float shakeDuration = 0;                   // seconds left
    float shakeAmount = 0.7f;
    float decreaseFactor = 1;

    template <class V>
    void Fields(V& v) {
        v("camTransform", camTransform);
        v("shakeDuration", shakeDuration);
        v("shakeAmount", shakeAmount);
        v("decreaseFactor", decreaseFactor);
    }

    void Awake() override;
    // Takes the rest position.
    void OnEnable() override;
    void Update() override;

    // Replaces the running shake (a weaker one can cut a stronger one short).
    void Shake(float amount, float duration);
    engine::Vec3 GetOriginalPosition() const { return originalPos; }

private:
    engine::Vec3 originalPos;
};
