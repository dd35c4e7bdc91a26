/*
 * Checks how pictures become textures: saved as PNG and loaded back, built from raw pixels,
 * decoded from memory, or split into cube faces. Image holds the pixels and writes the file, and
 * Texture reads it back with the rows flipped so that row 0 is the bottom. Failures are seen as
 * null or false, and LogCapture catches the messages that go with them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

std::string TempPath(const std::string& name) {
    return (std::filesystem::temp_directory_path() / ("dg_render_" + name)).string();
}

// A 2x2 picture whose top row is red, green and bottom row blue, white.
Image Picture() {
    Image img(2, 2);
    // Four bytes per pixel, top row first: 2 x 2 x 4 = 16 bytes, which fills the image exactly.
    const uint8_t px[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    std::copy(std::begin(px), std::end(px), img.Pixels().begin());
    return img;
}

TEST(TextureTest, PngRoundTripKeepsTheBottomRowFirst) {
    std::string path = TempPath("roundtrip.png");
    ASSERT_TRUE(Picture().SavePng(path));
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    auto t = Texture::Load(path);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->Width(), 2);
    EXPECT_EQ(t->Kind(), TextureKind::Texture2D);
    // Texture row 0 is the picture's bottom row: uv (0, 0) is blue.
    EXPECT_EQ(t->GetPixel(0, 0), (std::array<uint8_t, 4>{0, 0, 255, 255}));
    // The far corner is the picture's top right, green; x = 2 below is one past the edge and reads
    // as all zeros.
    EXPECT_EQ(t->GetPixel(1, 1), (std::array<uint8_t, 4>{0, 255, 0, 255}));
    EXPECT_EQ(t->GetPixel(2, 0), (std::array<uint8_t, 4>{0, 0, 0, 0}));
    std::filesystem::remove(path);
}

TEST(TextureTest, BadInputIsRefusedWithALogLine) {
    LogCapture log;
    // One byte short of the 2 x 2 x 4 = 16 needed. The 0 x 0 case has a buffer of matching size
    // and must still be refused.
    EXPECT_EQ(Texture::FromPixels(2, 2, std::vector<uint8_t>(15)), nullptr);
    EXPECT_EQ(Texture::FromPixels(0, 0, {}), nullptr);
    const uint8_t junk[] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(Texture::FromEncoded(junk, "junk.png"), nullptr);
    EXPECT_TRUE(log.Contains("junk.png"));
    EXPECT_EQ(Texture::Load(TempPath("missing.png")), nullptr);
    // A PNG header claiming an enormous size is refused before any allocation.
    const uint8_t huge[] = {0x89, 'P',  'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0,    0,    0,
                            13,   'I',  'H', 'D', 'R',  0x7F, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF,
                            0xFF, 0xFF, 8,   6,   0,    0,    0,    0,    0,    0,    0};
    EXPECT_EQ(Texture::FromEncoded(huge, "huge.png"), nullptr);
    auto t = Texture::FromPixels(1, 1, {1, 1, 1, 1});
    // A refused SetPixels must leave the version alone, while an accepted one changes it and may
    // also change the size, here from 1 x 1 to 2 x 1.
    uint64_t v = t->Version();
    EXPECT_FALSE(t->SetPixels(2, 2, {1, 2, 3}));
    EXPECT_EQ(t->Version(), v);
    EXPECT_TRUE(t->SetPixels(2, 1, std::vector<uint8_t>(8, 7)));
    EXPECT_NE(t->Version(), v);
    EXPECT_EQ(t->Width(), 2);
}

TEST(TextureTest, CubeStripSplitsIntoFacesInOrder) {
    Image strip(6, 1);
    // Index f * 4 is the first byte of pixel f, so the six 1 x 1 faces are marked 0, 10, 20, 30,
    // 40 and 50.
    for (int f = 0; f < 6; f++) strip.Pixels()[f * 4] = static_cast<uint8_t>(f * 10);
    std::string path = TempPath("cube.png");
    ASSERT_TRUE(strip.SavePng(path));
    auto cube = Texture::LoadCube(path);
    ASSERT_TRUE(cube);
    EXPECT_EQ(cube->Kind(), TextureKind::Cube);
    for (int f = 0; f < 6; f++) EXPECT_EQ(cube->Pixels(f)[0], f * 10);
    LogCapture log;
    // Overwrites the strip with a 2 x 2 picture, which cannot be cut into six squares in a row.
    ASSERT_TRUE(Picture().SavePng(path));
    EXPECT_EQ(Texture::LoadCube(path), nullptr);
    EXPECT_TRUE(log.Contains("six square faces"));
    std::filesystem::remove(path);
}

TEST(TextureTest, SavingIntoAMissingFolderFailsCleanly) {
    LogCapture log;
    EXPECT_FALSE(Picture().SavePng(TempPath("no/such/dir/x.png")));
    EXPECT_FALSE(Image().SavePng(TempPath("empty.png")));
    // One error for each failed save, no more.
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
}

}  // namespace
}  // namespace engine
