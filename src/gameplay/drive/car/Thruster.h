#pragma once
// A thruster flame at the back of the car. Its value (0 out, 1 burning) follows a target
// smoothly; the flame's size follows sizeCurve(value) and its tint gradient(value). The
// particle materials are this thruster's own copies, so tinting one car leaves the others.
#include <memory>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystemComponent.h"

namespace DriveGame {

class Thruster : public engine::Component {
    DG_COMPONENT("DriveGame.Thruster")
public:
    static constexpr float SMOOTH_TIME = 0.5f;
    static constexpr float MAX_SPEED = 10;

    // Settings.
    engine::Ref<engine::ParticleSystemComponent> ps;
    std::vector<engine::Ref<engine::ParticleSystemComponent>> childPs;
    engine::AnimationCurve sizeCurve;
    engine::Gradient gradient;
    float baseScale = 1;

    template <class V>
    void Fields(V& v) {
        v("ps", ps);
        v("childPs", childPs);
        v("sizeCurve", sizeCurve);
        v("gradient", gradient);
        v("baseScale", baseScale);
    }

    // Takes its own copies of the particle materials and its local position.
    void Awake() override;
    void Update() override;

    void Init(float v);
    void SetTargetValue(float v) { targetValue = v; }
    float GetValue() const { return value; }
    float GetTargetValue() const { return targetValue; }
    void Play();
    // Moves the value one step toward its target and applies size and tint.
    void Step(float dt);

private:
    void Apply();

    std::vector<std::shared_ptr<engine::Material>> psMaterials;
    float value = 0;
    float targetValue = 0;
    float valueSpeed = 0;
    engine::Vec3 offset;
};

}  // namespace DriveGame
