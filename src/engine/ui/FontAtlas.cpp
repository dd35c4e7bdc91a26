/*
 * Packs glyph images into one square byte page and turns that page into a texture when asked. Add
 * tries Place, and on failure doubles the page with Grow and tries again until the size limit
 * stops it. Both changes mark the texture dirty, and GetTexture rebuilds it only then.
 */
#include "engine/ui/FontAtlas.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {
constexpr int kGap = 1;  // between glyphs, so filtering never reads a neighbour
}

// The sizes build on each other in member order: a request of 8 with a limit of 4 gives a 16 x 16
// page limited to 16.
FontAtlas::FontAtlas(int initialSize, int maxSize)
    : width_(std::max(16, initialSize)),
      height_(width_),
      maxSize_(std::max(width_, maxSize)),
      pixels_(static_cast<size_t>(width_) * height_, 0) {}

bool FontAtlas::Place(int w, int h, Slot& out) {
    // The lowest shelf it fits, on shelves not much taller than the glyph.
    for (Shelf& s : shelves_) {
        // A shelf of height 40 takes glyphs 30 to 40 high; 29 is refused because 116 is less than
        // 120. This limits the space wasted above short glyphs.
        if (h <= s.height && h * 4 >= s.height * 3 && s.x + w + kGap <= width_) {
            out = {s.x, s.y, w, h};
            s.x += w + kGap;
            return true;
        }
    }
    if (nextShelfY_ + h + kGap <= height_ && w + kGap <= width_) {
        // The first glyph fixes the shelf's height for good. A glyph 20 high at y 0 puts the next
        // shelf at 21.
        shelves_.push_back({nextShelfY_, h, w + kGap});
        out = {0, nextShelfY_, w, h};
        nextShelfY_ += h + kGap;
        return true;
    }
    return false;
}

void FontAtlas::Grow() {
    int nw = width_ * 2, nh = height_ * 2;
    // Rows are copied one by one because the row length changes. Shelves need no update: Place
    // compares them with the new width, so old ones gain room on the right.
    std::vector<uint8_t> np(static_cast<size_t>(nw) * nh, 0);
    for (int y = 0; y < height_; y++)
        std::memcpy(&np[static_cast<size_t>(y) * nw], &pixels_[static_cast<size_t>(y) * width_],
                    static_cast<size_t>(width_));
    pixels_ = std::move(np);
    width_ = nw;
    height_ = nh;
    version_++;
    textureDirty_ = true;
}

bool FontAtlas::Add(int w, int h, const uint8_t* pixels, Slot& out) {
    if (w <= 0 || h <= 0) return false;
    while (!Place(w, h, out)) {
        // From 512 with a limit of 4096 the page can double three times. An image that can never
        // fit still grows it that far before failing.
        if (width_ * 2 > maxSize_) return false;
        Grow();
    }
    // This must follow the loop, since Grow replaces both pixels_ and width_.
    for (int y = 0; y < h; y++)
        std::memcpy(&pixels_[static_cast<size_t>(out.y + y) * width_ + out.x],
                    pixels + static_cast<size_t>(y) * w, static_cast<size_t>(w));
    textureDirty_ = true;
    return true;
}

const std::shared_ptr<Texture>& FontAtlas::GetTexture() {
    if (textureDirty_ || !texture_) {
        std::vector<uint8_t> rgba(static_cast<size_t>(width_) * height_ * 4);
        // Textures keep their rows bottom up.
        for (int y = 0; y < height_; y++) {
            // In a page 512 high, texture row 0 comes from page row 511.
            const uint8_t* src = &pixels_[static_cast<size_t>(height_ - 1 - y) * width_];
            uint8_t* dst = &rgba[static_cast<size_t>(y) * width_ * 4];
            for (int x = 0; x < width_; x++) {
                dst[x * 4 + 0] = 255;
                dst[x * 4 + 1] = 255;
                dst[x * 4 + 2] = 255;
                dst[x * 4 + 3] = src[x];
            }
        }
        if (!texture_) {
            texture_ = engine::Texture::FromPixels(width_, height_, std::move(rgba));
            if (texture_) {
                texture_->SetName("font atlas");
                texture_->SetWrap(WrapMode::Clamp);
            }
        } else {
            // Later updates go into the same Texture object, so holders of the pointer see the new
            // size and pixels.
            texture_->SetPixels(width_, height_, std::move(rgba));
        }
        textureDirty_ = false;
    }
    return texture_;
}

}  // namespace engine
