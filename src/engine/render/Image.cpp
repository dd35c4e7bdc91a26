/*
 * Reads single pixels of an RGBA8 image with a bounds check, and saves the image as a PNG by
 * encoding it in memory, writing a temporary file and renaming that over the target.
 */
#include "engine/render/Image.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/render/StbImage.h"

namespace engine {

std::array<uint8_t, 4> Image::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    // Rows are packed without padding, four bytes a pixel: in an image 4 wide, pixel (1, 2) starts
    // at byte (2 * 4 + 1) * 4 = 36.
    const uint8_t* p = rgba_.data() + (static_cast<size_t>(y) * width_ + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

bool Image::SavePng(const std::string& path) const {
    if (Empty()) {
        Log::Error("Image: nothing to save to '" + path + "'");
        return false;
    }
    std::vector<uint8_t> png;
    auto sink = [](void* ctx, void* data, int size) {
        auto* out = static_cast<std::vector<uint8_t>*>(ctx);
        auto* b = static_cast<const uint8_t*>(data);
        out->insert(out->end(), b, b + size);
    };
    if (!stbi_write_png_to_func(sink, &png, width_, height_, 4, rgba_.data(), width_ * 4)) {
        Log::Error("Image: cannot encode PNG for '" + path + "'");
        return false;
    }
    // Beside the target, so the rename stays within one directory. The inner scope closes the
    // stream before the rename.
    std::string tmp = path + ".tmp";
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        // Pushes buffered bytes out now, so that a full disk shows up in the check below.
        f.flush();
        if (!f) {
            Log::Error("Image: cannot write '" + tmp + "'");
            std::error_code ec;
            std::filesystem::remove(tmp, ec);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        Log::Error("Image: cannot move '" + tmp + "' to '" + path + "': " + ec.message());
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

}  // namespace engine
