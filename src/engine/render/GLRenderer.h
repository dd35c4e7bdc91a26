#pragma once
// The OpenGL 3.3 core backend. Meshes, textures, render images and shaders are
// uploaded (or compiled) the first time they are drawn and again after they change;
// their GL objects live in each resource's GpuSlot and go with it.
#include <memory>
#include <string>

#include "engine/render/Renderer.h"

namespace engine {

class Window;

class GLRenderer : public Renderer {
public:
    // The window's context must be current on this thread for the renderer's lifetime.
    explicit GLRenderer(Window& window);
    ~GLRenderer() override;

    bool DrawsPixels() const override { return true; }

protected:
    void BeginFrameImpl() override;
    void BeginViewImpl(const ViewState& view) override;
    void DrawImpl(const ViewState& view, const DrawCall& call) override;
    void DrawSkyboxImpl(const ViewState& view, const Material& skybox) override;
    void BlitImpl(const std::shared_ptr<Texture>& source, RenderTexture* dest, const Material& material,
                  int pass) override;
    bool ReadPixelsImpl(RenderTexture* source, Image& out) override;
    void ResolveImpl(RenderTexture* source, RenderTexture* dest) override;
    void SmoothEdgesImpl(RenderTexture* source, RenderTexture* dest) override;
    void EndFrameImpl() override;

private:
    struct Impl;
    Window& window_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
