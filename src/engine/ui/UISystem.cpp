#include "engine/ui/UISystem.h"

#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasWalk.h"
#include "engine/ui/Graphic.h"

namespace engine {

UISystem::UISystem(World& world, RenderSystem& renderSystem) : world_(world), renderSystem_(renderSystem) {
    current_ = this;
    token_ = world_.onRender.Add([this] { Draw(); });
}

UISystem::~UISystem() {
    if (World::Get() == &world_) world_.onRender.Remove(token_);
    if (current_ == this) current_ = nullptr;
}

void UISystem::Draw() {
    Renderer& r = renderSystem_.renderer();
    // Nothing is drawn, but where things are is still read (the HUD's own code, scripts and
    // tests find buttons by their rectangles): the frame still ends laid out, as a drawn
    // one would, only no graphic is built or submitted.
    if (!r.WalksScene()) {
        Canvas::ForceUpdateCanvases();
        return;
    }
    // With no camera drawing this frame (a screen before any scene), nothing else
    // clears what the interface draws over.
    bool cleared = r.FrameStats().views > 0;
    DrawCanvases(r, nullptr, cleared ? ClearFlags::Nothing : ClearFlags::SolidColor, Color::Black());
}

CameraData UISystem::InterfaceCamera(int width, int height) {
    CameraData d;
    d.orthographic = true;
    d.worldToCamera = Mat4::Identity();
    d.projection = Mat4::Ortho(0, static_cast<float>(width), 0, static_cast<float>(height), -1000, 1000);
    d.clearFlags = ClearFlags::Nothing;
    d.cullingMask = 1u << kLayer;
    return d;
}

int UISystem::DrawCanvases(Renderer& renderer, const std::shared_ptr<RenderTexture>& target, ClearFlags clear,
                           Color background) {
    Canvas::ForceUpdateCanvases();
    auto canvases = Canvas::RootCanvasesInDrawOrder();
    // Build first, draw second: a text that adds glyphs can grow its font's atlas,
    // which moves the texture coordinates of texts built before it.
    for (Canvas* c : canvases)
        CanvasWalk::Visit(*c, [](Graphic& g, const CanvasWalk::State&) { g.Rebuild(); });
    int order = 0;
    for (Canvas* c : canvases)
        CanvasWalk::Visit(*c, [&](Graphic& g, const CanvasWalk::State& s) {
            g.Submit(renderer, s.clip, s.alpha, kLayer, order);
        });
    if (order == 0) return 0;
    int w = target ? target->Width() : renderer.ScreenWidth();
    int h = target ? target->Height() : renderer.ScreenHeight();
    CameraData cam = InterfaceCamera(w, h);
    cam.target = target;
    cam.clearFlags = clear;
    cam.backgroundColor = background;
    renderer.RenderCamera(cam);
    return order;
}

}  // namespace engine
