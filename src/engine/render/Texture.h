#pragma once
// A texture: a 2D image or a cube map of RGBA8 pixels, kept on the CPU side and
// uploaded by the backend when first drawn or after a change (Version()).
//
// 2D pixel rows run bottom to top, so texture coordinate (0, 0) is the lower-left
// corner and V grows upward; images read from files are turned to match. Cube faces
// are in the order +X, -X, +Y, -Y, +Z, -Z with rows top to bottom: the cube lookup is
// left-handed like the world, so a face looks upright from inside the cube.
//
// As an asset, "Path/Name" is the image file Name.png (or .jpg, .tga, .bmp); a cube
// map is a strip of its six faces named Name.cube.png.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/render/GpuSlot.h"

namespace engine {

enum class TextureKind { Texture2D, Cube, Render };
enum class FilterMode { Point, Bilinear, Trilinear };
enum class WrapMode { Repeat, Clamp };

class Texture : public Asset {
public:
    static std::shared_ptr<Texture> LoadResource(const std::string& resourcePath);

    // rgba holds width * height * 4 bytes, bottom row first; null on a size mismatch.
    static std::shared_ptr<Texture> FromPixels(int width, int height, std::vector<uint8_t> rgba);
    // PNG, JPEG, TGA or BMP bytes (a file inside a bundle); null with a log line on failure.
    static std::shared_ptr<Texture> FromEncoded(std::span<const uint8_t> bytes,
                                                const std::string& nameForLog);
    static std::shared_ptr<Texture> Load(const std::string& path);
    // Six square faces of size * size * 4 bytes each.
    static std::shared_ptr<Texture> CubeFromFaces(int size, std::array<std::vector<uint8_t>, 6> faces);
    // One image holding the six faces side by side, in face order (width = 6 * height).
    static std::shared_ptr<Texture> LoadCube(const std::string& path);

    TextureKind Kind() const { return kind_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::string& Name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }

    FilterMode Filter() const { return filter_; }
    void SetFilter(FilterMode f);
    WrapMode Wrap() const { return wrap_; }
    void SetWrap(WrapMode w);

    // Face 0 for a 2D texture.
    const std::vector<uint8_t>& Pixels(int face = 0) const { return faces_[face]; }
    // Replaces the pixels of a 2D texture (same layout as FromPixels); false on a size mismatch.
    bool SetPixels(int width, int height, std::vector<uint8_t> rgba);
    // Reads a pixel of a 2D texture, x from the left, y from the bottom.
    std::array<uint8_t, 4> GetPixel(int x, int y) const;

    uint64_t Version() const { return version_; }
    const GpuSlot& Gpu() const { return gpu_; }

protected:
    explicit Texture(TextureKind kind) : kind_(kind) {}
    void Changed() { ++version_; }

    TextureKind kind_;
    int width_ = 0, height_ = 0;
    std::string name_;
    FilterMode filter_ = FilterMode::Bilinear;
    WrapMode wrap_ = WrapMode::Repeat;
    std::array<std::vector<uint8_t>, 6> faces_;
    uint64_t version_ = 1;
    GpuSlot gpu_;
};

}  // namespace engine
