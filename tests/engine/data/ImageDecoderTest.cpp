/*
 * Builds small PNG and JPEG files in memory with stb_image_write and hands them to ImageDecoder,
 * so no picture files are needed. The good ones must come out as tightly packed RGBA rows. The
 * others are made bad by rewriting the size in the header, cutting the data short or using another
 * format, and must give no image; most of these checks also look at the error text.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/data/ImageDecoder.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {
namespace {

// The writer may hand over a file in several pieces, so each call adds to the vector behind
// context and never replaces what is there.
void Append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    auto* bytes = static_cast<std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

// pixels must hold w * h * channels bytes with no padding between rows, as the last argument gives
// the row length as w * channels.
std::vector<std::uint8_t> Png(int w, int h, int channels, const std::vector<std::uint8_t>& pixels) {
    std::vector<std::uint8_t> out;
    stbi_write_png_to_func(Append, &out, w, h, channels, pixels.data(), w * channels);
    return out;
}

// Width and height sit right after the signature and the IHDR chunk's length and type.
void SetPngSize(std::vector<std::uint8_t>& png, std::uint32_t w, std::uint32_t h) {
    // Writes the highest byte first, as PNG does: 10000 is 0x2710 and becomes 00 00 27 10. The
    // chunk's checksum stays that of the old size.
    for (int i = 0; i < 4; ++i) {
        png[16 + size_t(i)] = std::uint8_t(w >> (24 - 8 * i));
        png[20 + size_t(i)] = std::uint8_t(h >> (24 - 8 * i));
    }
}

TEST(ImageDecoder, DecodesPngToRgbaRowsTopFirst) {
    // 2x2 RGB: red, green / blue, white.
    std::vector<std::uint8_t> rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    std::string error;
    auto image = ImageDecoder::Decode(Png(2, 2, 3, rgb), &error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->width, 2);
    EXPECT_EQ(image->height, 2);
    // The source has no alpha, so each pixel gains a 255.
    EXPECT_EQ(image->rgba, (std::vector<std::uint8_t>{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255,
                                                      255, 255, 255}));
    // Grey with alpha expands to RGBA too.
    auto grey = ImageDecoder::Decode(Png(1, 1, 2, {100, 50}), &error);
    ASSERT_TRUE(grey) << error;
    EXPECT_EQ(grey->rgba, (std::vector<std::uint8_t>{100, 100, 100, 50}));
}

TEST(ImageDecoder, DecodesJpeg) {
    std::vector<std::uint8_t> pixels(16 * 8 * 3, 200);
    std::vector<std::uint8_t> jpg;
    stbi_write_jpg_to_func(Append, &jpg, 16, 8, 3, pixels.data(), 90);
    std::string error;
    auto image = ImageDecoder::Decode(jpg, &error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->width, 16);
    EXPECT_EQ(image->height, 8);
    ASSERT_EQ(image->rgba.size(), 16u * 8 * 4);
    // JPEG loses detail, so the colour may be off by a little; alpha is not stored in the file and
    // must be exactly 255.
    EXPECT_NEAR(image->rgba[0], 200, 3);
    EXPECT_EQ(image->rgba[3], 255);
}

TEST(ImageDecoder, SizeLimitsAreCheckedBeforeDecoding) {
    std::vector<std::uint8_t> png = Png(8, 2, 1, std::vector<std::uint8_t>(16, 0));
    std::string error;
    ImageDecoder::Limits narrow;
    narrow.maxWidth = 4;
    EXPECT_FALSE(ImageDecoder::Decode(png, narrow, &error));
    EXPECT_NE(error.find("8x2 is too large"), std::string::npos) << error;
    ImageDecoder::Limits fewBytes;
    // One byte short of the decoded size. The limit counts RGBA output, not the 16 grey bytes that
    // went in.
    fewBytes.maxBytes = 63;  // 8 * 2 * 4 = 64
    EXPECT_FALSE(ImageDecoder::Decode(png, fewBytes, &error));

    // A header claiming a huge picture is refused from the header alone.
    SetPngSize(png, 10000, 10000);
    EXPECT_FALSE(ImageDecoder::Decode(png, &error));
    EXPECT_NE(error.find("10000x10000 is too large"), std::string::npos) << error;
    // A width of 0x7FFFFFFF times 4 wraps to -4 in 32 bits, which would slip under a byte limit.
    SetPngSize(png, 0x7FFFFFFF, 1);
    EXPECT_FALSE(ImageDecoder::Decode(png, &error));
}

// A small picture whose compressed data inflates far beyond what its size needs: the
// decoder's allocations stay capped, so decoding fails instead of following the data.
TEST(ImageDecoder, DataInflatingPastThePictureSizeIsRefused) {
    // Zeros compress to very little but inflate to 2000 rows of 2001 bytes, about 4 MB, where a
    // 16x16 grey picture needs 16 * 17 = 272.
    std::vector<std::uint8_t> png = Png(2000, 2000, 1, std::vector<std::uint8_t>(2000 * 2000, 0));
    SetPngSize(png, 16, 16);
    std::string error;
    EXPECT_FALSE(ImageDecoder::Decode(png, &error));
    EXPECT_NE(error.find("outofmem"), std::string::npos) << error;  // the capped allocation
}

TEST(ImageDecoder, RefusesWhatIsNoPngOrJpeg) {
    std::vector<std::uint8_t> png = Png(4, 4, 3, std::vector<std::uint8_t>(48, 7));
    // Holds zero bytes, the first at offset 7, so its length is taken from sizeof, less the
    // closing terminator.
    const char gif[] =
        "GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff!\xf9\x04\x01\x00\x00\x00\x00,"
        "\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02D\x01\x00;";
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Case> cases = {
        {"empty", {}},
        {"text", std::vector<std::uint8_t>(100, 'x')},
        {"gif", std::vector<std::uint8_t>(gif, gif + sizeof gif - 1)},
        {"png cut short", std::vector<std::uint8_t>(png.begin(), png.begin() + 40)},
    };
    // The PNG cut at 40 bytes still has its whole header, which ends at byte 33, so it fails only
    // once the picture data is wanted.
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ImageDecoder::Decode(c.bytes, &error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

}  // namespace
}  // namespace engine
