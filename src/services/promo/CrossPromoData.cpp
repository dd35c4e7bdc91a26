#include "services/promo/CrossPromoData.h"

#include <algorithm>
#include <charconv>

#include "engine/data/ImageDecoder.h"
#include "engine/render/Texture.h"

namespace Orvane {

std::shared_ptr<engine::Texture> CrossPromoData::DecodeTexture(std::span<const std::uint8_t> bytes,
                                                               std::string* error) {
    auto image = engine::ImageDecoder::Decode(bytes, error);
    if (!image) return nullptr;
    // Decoded rows come top first; textures keep the bottom row first.
    const size_t row = static_cast<size_t>(image->width) * 4;
    std::vector<std::uint8_t> flipped(image->rgba.size());
    for (int y = 0; y < image->height; ++y)
        std::copy_n(
            image->rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * row), row,
            flipped.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(image->height - 1 - y) * row));
    auto texture = engine::Texture::FromPixels(image->width, image->height, std::move(flipped));
    if (!texture && error) *error = "the image does not make a texture";
    return texture;
}

std::optional<int> CrossPromoData::CellSizeOf(const std::string& resolution, int width, int height) {
    const std::string_view first = std::string_view(resolution).substr(0, resolution.find('x'));
    int n = 0;
    auto r = std::from_chars(first.data(), first.data() + first.size(), n);
    if (first.empty() || r.ec != std::errc() || r.ptr != first.data() + first.size()) return std::nullopt;
    // A frame of no pixels divides by zero; one larger than the sheet has no frame in it.
    if (n <= 0 || n > std::min(width, height)) return std::nullopt;
    return n;
}

}  // namespace Orvane
