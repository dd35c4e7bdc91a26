/*
 * Keeps sizes and sample counts at 1 or more, and calls Changed() when a resize really alters the
 * size: asking a 1 by 1 image for 0 by 0 does nothing.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>

namespace engine {

RenderTexture::RenderTexture(int width, int height, bool depth, int samples)
    : Texture(TextureKind::Render), depth_(depth), samples_(std::max(samples, 1)) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    wrap_ = WrapMode::Clamp;
}

void RenderTexture::Resize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    Changed();
}

}  // namespace engine
