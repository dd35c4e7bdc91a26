#pragma once
// Temporary render images (the bloom chain's half and quarter images): taken for a
// pass and handed back, reused by size and depth so a frame allocates nothing new
// once warm. Images not taken for a few frames are dropped.
#include <memory>
#include <vector>

#include "engine/render/RenderTexture.h"

namespace engine {

class RenderTexturePool {
public:
    std::shared_ptr<RenderTexture> Get(int width, int height, bool depth, int samples = 1);
    // Hands an image back; one that did not come from this pool is ignored.
    void Release(const std::shared_ptr<RenderTexture>& rt);
    // Called once a frame; frees images that nobody took for kKeepFrames frames.
    void EndFrame();

    int InUse() const;
    int Free() const;

    static constexpr int kKeepFrames = 3;

private:
    struct Entry {
        std::shared_ptr<RenderTexture> rt;
        bool inUse = false;
        int idleFrames = 0;
    };
    std::vector<Entry> entries_;
};

}  // namespace engine
