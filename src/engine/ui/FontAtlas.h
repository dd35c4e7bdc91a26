#pragma once
// One growing page of signed-distance glyph images. Glyphs are packed on shelves;
// when a glyph does not fit the page doubles in both directions (up to maxSize),
// keeping every glyph where it was, so only texture coordinates (pixel / size)
// change: meshes built before a growth compare Version() and rebuild.
//
// The distance values live here as one byte a pixel, rows top down; Texture()
// hands out an RGBA texture (white, distance in alpha) brought up to date on the
// first call after a change.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

class FontAtlas {
public:
    struct Slot {
        int x = 0, y = 0, width = 0, height = 0;  // pixels from the top-left
    };
    FontAtlas(int initialSize, int maxSize);

    // Places a w x h image (rows top down). False when the page is at its largest
    // and full.
    bool Add(int w, int h, const uint8_t* pixels, Slot& out);

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Bumped whenever the page grows.
    uint64_t Version() const { return version_; }
    uint8_t At(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    const std::shared_ptr<engine::Texture>& GetTexture();

private:
    struct Shelf {
        int y, height, x;
    };
    bool Place(int w, int h, Slot& out);
    void Grow();
    int width_, height_, maxSize_;
    std::vector<uint8_t> pixels_;
    std::vector<Shelf> shelves_;
    int nextShelfY_ = 0;
    uint64_t version_ = 1;
    bool textureDirty_ = true;
    std::shared_ptr<engine::Texture> texture_;
};

}  // namespace engine
