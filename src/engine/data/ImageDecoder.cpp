/*
 * Decodes PNG or JPEG bytes in two passes over the same input: the first reads only the header,
 * the second decodes the pixels once the size has passed the limits. The passes share
 * tAllocationCap, which the stb_image allocation hooks consult; Decode raises it just before each
 * library call and puts it back to 0 right after. It is thread-local, so decodes on different
 * threads do not disturb one another.
 */
#include "engine/data/ImageDecoder.h"

#include <climits>
#include <cstdlib>
#include <utility>

namespace {

// Every allocation stb_image makes goes through here, capped per decode.
thread_local size_t tAllocationCap = 0;

void* CappedMalloc(size_t size) { return size > tAllocationCap ? nullptr : std::malloc(size); }
// As with plain realloc, a refusal leaves the old block alive and still owned by the caller.
void* CappedRealloc(void* p, size_t size) { return size > tAllocationCap ? nullptr : std::realloc(p, size); }

}  // namespace

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC  // private copy: other parts of the program may carry their own
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_MAX_DIMENSIONS 16384
#define STBI_MALLOC(sz) CappedMalloc(sz)
#define STBI_REALLOC(p, newsz) CappedRealloc(p, newsz)
#define STBI_FREE(p) std::free(p)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wpedantic"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace engine {

namespace {

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

}  // namespace

std::optional<ImageDecoder::Image> ImageDecoder::Decode(std::span<const std::uint8_t> bytes,
                                                        std::string* error) {
    return Decode(bytes, Limits{}, error);
}

std::optional<ImageDecoder::Image> ImageDecoder::Decode(std::span<const std::uint8_t> bytes,
                                                        const Limits& limits, std::string* error) {
    // The library takes the length as an int, so a larger size must be refused before the casts
    // below.
    if (bytes.empty() || bytes.size() > size_t(INT_MAX)) {
        SetError(error, "image: no data or too much data");
        return std::nullopt;
    }
    int w = 0, h = 0, channels = 0;
    tAllocationCap = size_t(1) << 20;  // reading a header needs the decoder's state only
    bool known = stbi_info_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels) != 0;
    tAllocationCap = 0;
    if (!known) {
        SetError(error, std::string("image: ") + stbi_failure_reason());
        return std::nullopt;
    }
    // A 4096x4096 image needs exactly 67108864 bytes, the default maxBytes, and still passes.
    if (w <= 0 || h <= 0 || w > limits.maxWidth || h > limits.maxHeight ||
        size_t(w) * size_t(h) * 4 > limits.maxBytes) {
        SetError(error, "image: " + std::to_string(w) + "x" + std::to_string(h) + " is too large");
        return std::nullopt;
    }
    // The decoder's largest buffers are the decompressed rows (up to 16 bits per channel,
    // plus a filter byte a row) and the RGBA result; allow those with some slack.
    tAllocationCap = size_t(w) * size_t(h) * 8 + size_t(h) * 8 + (size_t(1) << 20);
    int gotW = 0, gotH = 0, gotChannels = 0;
    // The last argument asks for four channels whatever the file holds, which the copy below
    // counts on.
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), int(bytes.size()), &gotW, &gotH, &gotChannels, 4);
    tAllocationCap = 0;
    if (!pixels) {
        SetError(error, std::string("image: ") + stbi_failure_reason());
        return std::nullopt;
    }
    // The copy below is sized by the first pass, so a smaller second result would make it read
    // past the pixels.
    if (gotW != w || gotH != h) {
        stbi_image_free(pixels);
        SetError(error, "image: size changed while decoding");
        return std::nullopt;
    }
    Image image;
    image.width = w;
    image.height = h;
    image.rgba.assign(pixels, pixels + size_t(w) * size_t(h) * 4);
    // The vector has its own copy by now, so the library's buffer can go.
    stbi_image_free(pixels);
    return image;
}

}  // namespace engine
