#pragma once
// Decodes downloaded images (cross-promotion pictures, remote textures) into 8-bit
// RGBA, rows top first. PNG and JPEG only, the formats the web serves: fewer decoders
// facing outside bytes. Bounded: the header's width and height are checked against the
// limits before any pixel is decoded, and no single allocation made while decoding may
// exceed what an image of that size needs, so a small file cannot claim gigabytes.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

class ImageDecoder {
public:
    struct Limits {
        int maxWidth = 4096;
        int maxHeight = 4096;
        size_t maxBytes = size_t(64) << 20;  // of the decoded RGBA pixels
    };

    struct Image {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> rgba;  // width * height * 4 bytes
    };

    static std::optional<Image> Decode(std::span<const std::uint8_t> bytes, std::string* error = nullptr);
    static std::optional<Image> Decode(std::span<const std::uint8_t> bytes, const Limits& limits,
                                       std::string* error = nullptr);
};

}  // namespace engine
