#include <gtest/gtest.h>

#include <algorithm>

#include "engine/data/Digest.h"
#include "engine/data/SecureRandom.h"

namespace engine {
namespace {

TEST(Digest, KnownVectors) {
    EXPECT_EQ(Digest::Hex(*Digest::Md5("")), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Digest::Hex(*Digest::Md5("abc")), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Digest::Hex(*Digest::Sha256("")),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Digest::Hex(*Digest::Sha256("abc")),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // Bytes, not text: an embedded zero counts.
    const std::uint8_t withZero[] = {'a', 0, 'b'};
    EXPECT_NE(*Digest::Md5(withZero), *Digest::Md5("a"));
}

TEST(SecureRandom, FillsEveryByte) {
    // Two 64-byte draws agreeing, or a draw with no byte set, would mean a broken source.
    std::vector<std::uint8_t> a(64, 0), b(64, 0);
    ASSERT_TRUE(SecureRandom::Fill(a));
    ASSERT_TRUE(SecureRandom::Fill(b));
    EXPECT_NE(a, b);
    EXPECT_TRUE(std::any_of(a.begin(), a.end(), [](std::uint8_t x) { return x != 0; }));
    auto c = SecureRandom::Bytes(33);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->size(), 33u);
}

}  // namespace
}  // namespace engine
