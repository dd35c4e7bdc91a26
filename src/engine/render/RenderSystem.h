#pragma once
// The per-frame render walk. Hooked on the world's render step, each frame it
// publishes the scene's lights as globals, submits every active, enabled mesh
// renderer and particle effect (in walk order), renders every enabled camera in
// order of depth (equal depths in walk order), and ends the frame; on the present
// step it presents the window, when there is one. Behind a renderer that does not
// walk the scene (Renderer::WalksScene) the frame begins and ends with nothing in it.
#include "engine/render/Renderer.h"

namespace engine {

class World;
class Window;

class RenderSystem {
public:
    RenderSystem(World& world, Renderer& renderer, Window* window = nullptr);
    ~RenderSystem();
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    // The live render system, or null (headless tools that draw nothing).
    static RenderSystem* Get() { return current_; }
    Renderer& renderer() { return renderer_; }

    void RenderFrame();

private:
    World& world_;
    Renderer& renderer_;
    Window* window_;
    int renderToken_ = 0, presentToken_ = 0;
    static inline RenderSystem* current_ = nullptr;
};

}  // namespace engine
