/*
 * Answers the drawing hooks by appending to two lists that are emptied as each frame begins.
 */
#include "engine/render/NullRenderer.h"

#include "engine/core/Log.h"

namespace engine {

void NullRenderer::BeginFrameImpl() {
    views_.clear();
    draws_.clear();
}

void NullRenderer::BeginViewImpl(const ViewState& view) {
    views_.push_back({view.camera->id, view.target, false});
}

void NullRenderer::DrawImpl(const ViewState& view, const DrawCall& call) {
    draws_.push_back({view.camera->id, call.mesh, call.material, call.pass, call.counterClockwise});
}

void NullRenderer::DrawSkyboxImpl(const ViewState&, const Material&) {
    // Marks the view begun last; before the first view of a frame this does nothing.
    if (!views_.empty()) views_.back().skybox = true;
}

bool NullRenderer::ReadPixelsImpl(RenderTexture*, Image& out) {
    // Logged once per renderer, as the flag is never reset; later calls still empty out and return
    // false.
    if (!warnedReadBack_) Log::Warning("Renderer: no pixels to read in a headless run");
    warnedReadBack_ = true;
    out = Image();
    return false;
}

}  // namespace engine
