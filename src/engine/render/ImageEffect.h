#pragma once
// Implemented by a component on a camera's object that post-processes what the
// camera drew (bloom): it gets the camera's image as source and must fill
// destination (null: the screen), typically with Renderer::Blit passes through
// temporary images. Several effects on one camera run in component order. Where the
// screen's picture has one sample (Renderer::ScreenEdgeSmoothing), the last effect's pass
// that writes the screen is expected to smooth its edges (DgSmoothEdges, DG_SMOOTH_EDGES).
#include <memory>

namespace engine {

class Renderer;
class RenderTexture;

class ImageEffect {
public:
    virtual ~ImageEffect() = default;
    virtual void OnRenderImage(Renderer& renderer, const std::shared_ptr<RenderTexture>& source,
                               const std::shared_ptr<RenderTexture>& destination) = 0;
};

}  // namespace engine
