#pragma once
// A particle effect on a scene object: the simulation of ParticleSystem stepped in
// Update with the frame time, drawn with its material as camera-facing quads.
// With playOnAwake it starts whenever the object becomes active; deactivating it
// stops it and clears its particles. Behind a renderer that does not walk the scene
// (Renderer::WalksScene) it is not stepped and holds no particles.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"

namespace engine {

class Renderer;

class ParticleSystemComponent : public Component {
    DG_COMPONENT("ParticleSystem")
public:
    std::shared_ptr<Material> material;
    int sortingOrder = 0;

    template <class V>
    void Fields(V& v) {
        v("settings", system_.GetSettings());
        v("material", material);
        v("sortingOrder", sortingOrder);
    }

    ParticleSystem::Settings& settings() { return system_.GetSettings(); }
    ParticleSystem& system() { return system_; }

    void Play() { system_.Play(); }
    void Stop(bool clear = false) { system_.Stop(clear); }
    void Clear() { system_.Clear(); }
    void Emit(int count);
    bool isPlaying() const { return system_.IsPlaying(); }
    bool IsAlive() const { return system_.IsAlive(); }
    void SetEmissionEnabled(bool on) { system_.SetEmissionEnabled(on); }
    bool emissionEnabled() const { return system_.EmissionEnabled(); }
    void SetScale(float s) { system_.SetScale(s); }
    float scale() const { return system_.Scale(); }
    size_t particleCount() const { return system_.ParticleCount(); }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Queues this frame's quads (the render walk calls it).
    void Submit(Renderer& renderer);

private:
    ParticleSystem system_;
    std::shared_ptr<Mesh> mesh_ = std::make_shared<Mesh>("particles");
};

}  // namespace engine
