#include "engine/render/ParticleSystemComponent.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"

namespace engine {

DG_REGISTER_COMPONENT(ParticleSystemComponent)

void ParticleSystemComponent::Emit(int count) { system_.Emit(count, transform().localToWorldMatrix()); }

void ParticleSystemComponent::OnEnable() {
    if (system_.GetSettings().playOnAwake) system_.Play();
}

void ParticleSystemComponent::OnDisable() { system_.Stop(true); }

void ParticleSystemComponent::Update() {
    // Particles are only ever seen: behind a renderer that walks nothing (headless play) the
    // effect is not stepped and holds none, since nothing but the render walk reads them.
    if (RenderSystem* rs = RenderSystem::Get(); rs && !rs->renderer().WalksScene()) {
        system_.Clear();
        return;
    }
    system_.Simulate(Time::deltaTime(), transform().localToWorldMatrix());
}

void ParticleSystemComponent::Submit(Renderer& renderer) {
    if (system_.ParticleCount() == 0 || !material) return;
    system_.BuildMesh(*mesh_);
    DrawItem d;
    d.mesh = mesh_;
    d.material = material;
    d.model = system_.DrawMatrix(transform().localToWorldMatrix());
    d.determinant =
        system_.GetSettings().space == ParticleSystem::Space::Local ? transform().worldDeterminant() : 1.0f;
    d.layer = gameObject()->layer;
    d.sortingOrder = sortingOrder;
    renderer.Submit(std::move(d));
}

}  // namespace engine
