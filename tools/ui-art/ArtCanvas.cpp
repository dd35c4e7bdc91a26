/*
 * Layers shapes into a float picture that starts clear: each Fill blends one shape over what
 * pixels_ already holds, so the order of calls is the order of paint, and ToImage turns the result
 * into bytes without changing it.
 */
#include "ArtCanvas.h"

#include <algorithm>
#include <cmath>

namespace uiart {

using engine::Color;
using engine::Vec2;

ArtCanvas::ArtCanvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, Color::Clear()) {}

void ArtCanvas::Fill(const Shape& shape, Color color) {
    Fill(shape, [color](Vec2) { return color; });
}

void ArtCanvas::Fill(const Shape& shape, const Paint& paint) {
    for (int y = 0; y < height_; y++)
        for (int x = 0; x < width_; x++) {
            Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            // Sampled at the pixel centre: a distance of 0.2 gives coverage 0.3, and 0.5 or more
            // gives 0, so paint is not called there.
            float coverage = std::clamp(0.5f - shape(p), 0.0f, 1.0f);
            if (coverage <= 0) continue;
            Color src = paint(p);
            float a = src.a * coverage;
            Color& dst = pixels_[static_cast<size_t>(y) * width_ + x];
            float outA = a + dst.a * (1 - a);
            if (outA <= 0) continue;
            // outA is above 0 here, so the division holds. Over a clear pixel the source colour
            // comes out unchanged, however low its coverage.
            auto mix = [&](float s, float d) { return (s * a + d * dst.a * (1 - a)) / outA; };
            dst = {mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), outA};
        }
}

engine::Image ArtCanvas::ToImage() const {
    engine::Image img(width_, height_);
    auto& out = img.Pixels();
    auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    for (size_t i = 0; i < pixels_.size(); i++) {
        const Color& c = pixels_[i];
        // Fully clear pixels keep white, so filtering at an edge never pulls in black.
        bool clear = c.a <= 0;
        out[i * 4 + 0] = clear ? 255 : byte(c.r);
        out[i * 4 + 1] = clear ? 255 : byte(c.g);
        out[i * 4 + 2] = clear ? 255 : byte(c.b);
        out[i * 4 + 3] = byte(c.a);
    }
    return img;
}

}  // namespace uiart
