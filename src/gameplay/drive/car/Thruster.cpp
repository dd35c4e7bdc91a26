/*
 * Eases a value toward its target each frame and turns it into a particle scale and tint. Awake
 * has to run before a tint can show, since Apply colours just the materials collected there.
 */
#include "gameplay/drive/car/Thruster.h"

#include "engine/core/Math.h"
#include "engine/core/Time.h"

DG_REGISTER_COMPONENT(DriveGame::Thruster)

namespace DriveGame {

void Thruster::Awake() {
    offset = transform().localPosition();
    psMaterials.clear();
    // Systems without a material are skipped, so psMaterials can be shorter than the list of
    // systems.
    auto own = [this](engine::ParticleSystemComponent* p) {
        if (!p || !p->material) return;
        p->material = engine::Material::CopyOf(*p->material);
        psMaterials.push_back(p->material);
    };
    own(ps.Get());
    for (const auto& c : childPs) own(c.Get());
}

void Thruster::Update() { Step(engine::Time::deltaTime()); }

void Thruster::Init(float v) {
    value = v;
    targetValue = v;
    // Speed left over from earlier smoothing would carry the value off its new target on the next
    // step.
    valueSpeed = 0;
    Apply();
}

void Thruster::Play() {
    if (engine::ParticleSystemComponent* p = ps.Get()) p->Play();
    for (const auto& c : childPs)
        if (engine::ParticleSystemComponent* p = c.Get()) p->Play();
}

void Thruster::Step(float dt) {
    // A zero dt leaves value and speed alone, but the look is still reapplied.
    if (dt > 0) value = engine::Mathf::SmoothDamp(value, targetValue, valueSpeed, SMOOTH_TIME, MAX_SPEED, dt);
    Apply();
}

void Thruster::Apply() {
    const float s = sizeCurve.Evaluate(value) * baseScale;
    if (engine::ParticleSystemComponent* p = ps.Get()) p->SetScale(s);
    for (const auto& c : childPs)
        if (engine::ParticleSystemComponent* p = c.Get()) p->SetScale(s);
    const engine::Color tint = gradient.Evaluate(value);
    for (const auto& m : psMaterials) m->SetColor("_TintColor", tint);
}

}  // namespace DriveGame
