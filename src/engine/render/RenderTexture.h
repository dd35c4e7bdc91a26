#pragma once
// An image a camera or a full-screen pass draws into, and that materials can then
// sample like any texture (the mirror floor, the bloom chain).
#include <memory>

#include "engine/render/Texture.h"

namespace engine {

class RenderTexture : public Texture {
public:
    // Sizes below 1 are raised to 1. With samples above 1 the image is drawn multisampled
    // (smooth edges) and resolved into its one-sample picture when something reads it.
    RenderTexture(int width, int height, bool depth, int samples = 1);
    static std::shared_ptr<RenderTexture> Create(int width, int height, bool depth = true, int samples = 1) {
        return std::make_shared<RenderTexture>(width, height, depth, samples);
    }

    bool HasDepth() const { return depth_; }
    int Samples() const { return samples_; }
    // Changes the size; the backend re-creates its image on the next use.
    void Resize(int width, int height);

private:
    bool depth_;
    int samples_;
};

}  // namespace engine
