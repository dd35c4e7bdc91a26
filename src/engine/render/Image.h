#pragma once
// RGBA8 pixels read back from a frame or a render image, rows top to bottom (the
// order of a PNG file).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Image {
public:
    Image() = default;
    Image(int width, int height)
        : width_(width), height_(height), rgba_(static_cast<size_t>(width) * height * 4) {}

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return rgba_.empty(); }
    std::vector<uint8_t>& Pixels() { return rgba_; }
    const std::vector<uint8_t>& Pixels() const { return rgba_; }
    // x from the left, y from the top; zeros outside.
    std::array<uint8_t, 4> At(int x, int y) const;

    // Writes a PNG through a temporary file renamed over the target, so a crash never
    // leaves half a picture. False (and a log line) on failure.
    bool SavePng(const std::string& path) const;

private:
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> rgba_;
};

}  // namespace engine
