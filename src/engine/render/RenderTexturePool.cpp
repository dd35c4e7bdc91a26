/*
 * Lends out render images from a list whose entries are marked taken or idle. Get reuses an idle
 * match or adds an image, Release marks it idle, and EndFrame ages the idle ones and drops the
 * old; an image that is not released stays in the list as taken.
 */
#include "engine/render/RenderTexturePool.h"

#include <algorithm>

namespace engine {

std::shared_ptr<RenderTexture> RenderTexturePool::Get(int width, int height, bool depth, int samples) {
    samples = std::max(samples, 1);
    width = std::max(width, 1);
    height = std::max(height, 1);
    for (Entry& e : entries_)
        if (!e.inUse && e.rt->Width() == width && e.rt->Height() == height && e.rt->HasDepth() == depth &&
            e.rt->Samples() == samples) {
            e.inUse = true;
            e.idleFrames = 0;
            return e.rt;
        }
    entries_.push_back({RenderTexture::Create(width, height, depth, samples), true, 0});
    return entries_.back().rt;
}

void RenderTexturePool::Release(const std::shared_ptr<RenderTexture>& rt) {
    for (Entry& e : entries_)
        if (e.rt == rt) {
            e.inUse = false;
            e.idleFrames = 0;
            return;
        }
}

void RenderTexturePool::EndFrame() {
    for (Entry& e : entries_)
        if (!e.inUse) e.idleFrames++;
    // The count was raised just above, so an image idle since its release outlasts three calls and
    // goes at the fourth, when 4 > kKeepFrames.
    std::erase_if(entries_, [](const Entry& e) { return !e.inUse && e.idleFrames > kKeepFrames; });
}

int RenderTexturePool::InUse() const {
    return static_cast<int>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.inUse; }));
}

int RenderTexturePool::Free() const { return static_cast<int>(entries_.size()) - InUse(); }

}  // namespace engine
