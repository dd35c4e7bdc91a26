#pragma once
// An RGBA picture painted shape by shape: each shape is a signed distance (Sdf.h) whose
// edge is anti-aliased over one pixel, and a colour (or a colour per pixel) laid over what
// is there (source over, straight alpha, as the interface shader blends).
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Image.h"

namespace uiart {

class ArtCanvas {
public:
    using Shape = std::function<float(engine::Vec2)>;
    using Paint = std::function<engine::Color(engine::Vec2)>;

    ArtCanvas(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }

    void Fill(const Shape& shape, engine::Color color);
    void Fill(const Shape& shape, const Paint& paint);
    // The picture, rows top first.
    engine::Image ToImage() const;

private:
    int width_, height_;
    std::vector<engine::Color> pixels_;
};

}  // namespace uiart
