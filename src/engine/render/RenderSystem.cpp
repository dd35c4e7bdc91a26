#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystemComponent.h"
#include "engine/render/Window.h"

namespace engine {

RenderSystem::RenderSystem(World& world, Renderer& renderer, Window* window)
    : world_(world), renderer_(renderer), window_(window) {
    current_ = this;
    renderToken_ = world_.onRender.Add([this] { RenderFrame(); });
    presentToken_ = world_.onPresent.Add([this] {
        if (window_) window_->Present();
    });
}

RenderSystem::~RenderSystem() {
    world_.onRender.Remove(renderToken_);
    world_.onPresent.Remove(presentToken_);
    if (current_ == this) current_ = nullptr;
}

void RenderSystem::RenderFrame() {
    renderer_.BeginFrame();
    std::vector<Camera*> cameras;
    std::vector<MeshRenderer*> meshes;
    std::vector<ParticleSystemComponent*> particles;
    const Light* sun = nullptr;
    Color ambient = Color::Clear();
    world_.ForEachComponent(false, [&](Component* c) {
        if (!c->enabled()) return;
        if (auto* m = dynamic_cast<MeshRenderer*>(c))
            meshes.push_back(m);
        else if (auto* p = dynamic_cast<ParticleSystemComponent*>(c))
            particles.push_back(p);
        else if (auto* cam = dynamic_cast<Camera*>(c))
            cameras.push_back(cam);
        else if (auto* l = dynamic_cast<Light*>(c)) {
            if (l->lightType == Light::Type::Directional && !sun) sun = l;
            if (l->lightType == Light::Type::Ambient) ambient = ambient + l->color * l->intensity;
        }
    });

    ShaderProperties& g = renderer_.Globals();
    Vec3 dir = sun ? sun->Direction() : Vec3::Up();
    Color lc = sun ? sun->color * sun->intensity : Color::Clear();
    g.SetVector("_LightDirection", {dir.x, dir.y, dir.z, 0});
    g.SetVector("_LightColor", {lc.r, lc.g, lc.b, 0});
    g.SetVector("_AmbientColor", {ambient.r, ambient.g, ambient.b, 0});

    for (MeshRenderer* m : meshes) m->Submit(renderer_);
    for (ParticleSystemComponent* p : particles) p->Submit(renderer_);
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](Camera* a, Camera* b) { return a->depth < b->depth; });
    // Draw callbacks may switch cameras off or destroy them (their memory stays to the
    // frame's end): check each one again just before it draws.
    for (Camera* cam : cameras)
        if (cam->isActiveAndEnabled()) cam->Render();
    renderer_.EndFrame();
}

}  // namespace engine
