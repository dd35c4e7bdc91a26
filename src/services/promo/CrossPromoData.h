#pragma once
// One promotion in use: what the service said of it, its decoded sprite sheet (or none),
// and the sheet's frame grid: cellSize pixels a frame, gridSize columns and rows.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "engine/core/Math.h"
#include "services/endpoints/CrossPromoResponse.h"

namespace engine {
class Texture;
}

namespace Orvane {

class CrossPromoData {
public:
    static constexpr int DEFAULT_CELL_SIZE = 256;

    std::optional<SDK::CrossPromoResponse> response;
    std::shared_ptr<engine::Texture> texture;
    int cellSize = DEFAULT_CELL_SIZE;
    engine::Vec2 textureSize{0, 0};
    engine::Vec2 gridSize{0, 0};

    void Dispose() { texture.reset(); }

    // PNG or JPEG bytes as a texture (bounded decoding); null, with the reason, when they
    // are not an image.
    static std::shared_ptr<engine::Texture> DecodeTexture(std::span<const std::uint8_t> bytes,
                                                          std::string* error = nullptr);
    // The frame side the resolution text names ("128x128": 128) when it is a whole number
    // that fits the image; nothing otherwise, and the frame size is then unknown.
    static std::optional<int> CellSizeOf(const std::string& resolution, int width, int height);
};

}  // namespace Orvane
