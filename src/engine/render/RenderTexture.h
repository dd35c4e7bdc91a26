#pragma once
// An image a camera or a full-screen pass draws into, and that materials can then
// sample like any texture (the mirror floor, the bloom chain).
#include <memory>

#include "engine/render/Texture.h"

namespace engine {

class RenderTexture : public Texture {
public:
    // Sizes below 1 are raised to 1.
    RenderTexture(int width, int height, bool depth);
    static std::shared_ptr<RenderTexture> Create(int width, int height, bool depth = true) {
        return std::make_shared<RenderTexture>(width, height, depth);
    }

    bool HasDepth() const { return depth_; }
    // Changes the size; the backend re-creates its image on the next use.
    void Resize(int width, int height);

private:
    bool depth_;
};

}  // namespace engine
