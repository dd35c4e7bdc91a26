#pragma once
// Draws the interface. Hooked on the world's render step after the render walk
// (it is made with the RenderSystem, so it hooks in after it), each frame it lays
// out every canvas, rebuilds the meshes that changed and draws the canvases over
// what the 3D cameras drew, in canvas order, through the interface camera: an
// orthographic view of screen pixels (world x and y of a canvas) that sees only
// kLayer. Everything it submits comes after the 3D cameras have drawn, so they
// never see it. When no camera drew in the frame, it clears the screen to black
// first. Behind a renderer that does not walk the scene it only lays the canvases out.
#include <memory>

#include "engine/core/Math.h"
#include "engine/render/CameraData.h"

namespace engine {

class World;
class RenderSystem;
class Renderer;
class RenderTexture;

class UISystem {
public:
    static constexpr int kLayer = 5;

    UISystem(World& world, RenderSystem& renderSystem);
    ~UISystem();
    UISystem(const UISystem&) = delete;
    UISystem& operator=(const UISystem&) = delete;
    static UISystem* Get() { return current_; }

    void Draw();

    // Lays out and draws every canvas into target (null: the screen), clearing it
    // first as asked when there is anything to draw. Returns the number of draws.
    static int DrawCanvases(Renderer& renderer, const std::shared_ptr<RenderTexture>& target,
                            ClearFlags clear = ClearFlags::Nothing, Color background = Color::Clear());
    // The interface camera for a view of this many pixels.
    static CameraData InterfaceCamera(int width, int height);

private:
    World& world_;
    RenderSystem& renderSystem_;
    int token_ = 0;
    static inline UISystem* current_ = nullptr;
};

}  // namespace engine
