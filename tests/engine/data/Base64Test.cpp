/*
 * Runs fixed pairs of plain and encoded text through Base64 both ways, then feeds the decoder
 * spaced and malformed text. Decode gives an empty result on failure and puts the reason into the
 * optional error string, which the last test searches for a telling phrase.
 */
#include <gtest/gtest.h>

#include "engine/data/Base64.h"

namespace engine {
namespace {

std::string AsText(const std::vector<std::uint8_t>& b) { return std::string(b.begin(), b.end()); }

TEST(Base64, EncodesAndDecodesTheStandardVectors) {
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"https://api.example.test/v1/", "aHR0cHM6Ly9hcGkuZXhhbXBsZS50ZXN0L3YxLw=="},
    };
    for (auto [plain, encoded] : vectors) {
        EXPECT_EQ(Base64::Encode(std::string_view(plain)), encoded);
        auto decoded = Base64::Decode(encoded);
        ASSERT_TRUE(decoded) << encoded;
        EXPECT_EQ(AsText(*decoded), plain);
    }
    // Five bytes leave a last group of two, so padding is covered along with zero and high bytes.
    const std::vector<std::uint8_t> binary = {0x00, 0xFF, 0xFE, 0x80, 0x7F};
    EXPECT_EQ(*Base64::Decode(Base64::Encode(binary)), binary);
}

TEST(Base64, SkipsWhiteSpace) {
    // 13 characters in all but 8 without the white space, so only the latter may count towards the
    // multiple of 4.
    auto decoded = Base64::Decode(" Zm9v\r\nYmFy \n");
    ASSERT_TRUE(decoded);
    EXPECT_EQ(AsText(*decoded), "foobar");
}

TEST(Base64, RefusesBadInputWithAReason) {
    // "Zg===" has five characters, yet the surplus '=' is reported, not the length.
    const std::pair<const char*, const char*> bad[] = {
        {"Zm9", "multiple of 4"},
        {"Zm9vY", "multiple of 4"},
        {"Zm9v!A==", "invalid character at offset 4"},
        {"Z===", "misplaced '='"},
        {"=Zm9", "misplaced '='"},
        {"Zg==Zg==", "data after '='"},
        {"Zm=v", "data after '='"},
        {"Zg===", "data after '='"},
    };
    for (auto [text, reason] : bad) {
        std::string error;
        EXPECT_FALSE(Base64::Decode(text, &error)) << text;
        EXPECT_NE(error.find(reason), std::string::npos) << text << ": " << error;
    }
}

}  // namespace
}  // namespace engine
