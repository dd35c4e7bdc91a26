/*
 * Draws one frame when the world raises its render step and presents the window on its present
 * step. The constructor hooks both steps and the destructor unhooks them, so the world and the
 * renderer, held by reference, must outlive this object. RenderFrame turns lights into globals,
 * then components into submitted items, and then runs the cameras; the cameras come last because
 * they draw what has been submitted before them.
 */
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
    // A system built later has taken this pointer over; the test keeps the end of an older one
    // from unregistering it.
    if (current_ == this) current_ = nullptr;
}

void RenderSystem::RenderFrame() {
    renderer_.BeginFrame();
    if (!renderer_.WalksScene()) {
        renderer_.EndFrame();  // a frame with no views
        return;
    }
    // The first enabled directional light in walk order is the sun and later ones are passed over,
    // while the ambient lights add up.
    const Light* sun = nullptr;
    Color ambient = Color::Clear();
    for (const Light* l : world_.FindObjectsOfType<Light>()) {
        if (!l->enabled()) continue;
        if (l->lightType == Light::Type::Directional && !sun) sun = l;
        if (l->lightType == Light::Type::Ambient) ambient = ambient + l->color * l->intensity;
    }

    ShaderProperties& g = renderer_.Globals();
    Vec3 dir = sun ? sun->Direction() : Vec3::Up();
    Color lc = sun ? sun->color * sun->intensity : Color::Clear();
    g.SetVector("_LightDirection", {dir.x, dir.y, dir.z, 0});
    g.SetVector("_LightColor", {lc.r, lc.g, lc.b, 0});
    g.SetVector("_AmbientColor", {ambient.r, ambient.g, ambient.b, 0});

    for (MeshRenderer* m : world_.FindObjectsOfType<MeshRenderer>())
        if (m->enabled()) m->Submit(renderer_);
    for (ParticleSystemComponent* p : world_.FindObjectsOfType<ParticleSystemComponent>())
        if (p->enabled()) p->Submit(renderer_);
    std::vector<Camera*> cameras;
    for (Camera* cam : world_.FindObjectsOfType<Camera>())
        if (cam->enabled()) cameras.push_back(cam);
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](Camera* a, Camera* b) { return a->depth < b->depth; });
    // Draw callbacks may switch cameras off or destroy them (their memory stays to the
    // frame's end): check each one again just before it draws.
    for (Camera* cam : cameras)
        if (cam->isActiveAndEnabled()) cam->Render();
    renderer_.EndFrame();
}

}  // namespace engine
