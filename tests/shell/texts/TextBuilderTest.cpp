// The shared text builder: one buffer reused across callers, bounded, all-or-nothing appends.
#include <gtest/gtest.h>

#include <string>

#include "shell/binding/StringUtils.h"
#include "shell/texts/TextBuilder.h"

namespace {

TEST(TextBuilderTest, TheSharedBuilderIsOneBufferHandedOutEmpty) {
    TextBuilder& first = StringUtils::EmptyStringBuilder();
    EXPECT_EQ(first.MaxCapacity(), 65536u);
    EXPECT_GE(first.Capacity(), 4096u);
    ASSERT_TRUE(first.Append("coins: "));
    ASSERT_TRUE(first.Append('5'));
    EXPECT_EQ(first.ToString(), "coins: 5");

    // Asking again empties the buffer that first still refers to, so a caller must have taken its
    // text out before anyone else asks for the builder.
    TextBuilder& again = StringUtils::EmptyStringBuilder();
    EXPECT_EQ(&again, &first);
    EXPECT_EQ(&StringUtils::SharedStringBuilder(), &first);
    EXPECT_EQ(again.Length(), 0u);
    EXPECT_GE(again.Capacity(), 4096u) << "emptying keeps the memory";
}

TEST(TextBuilderTest, AnAppendPastTheLimitIsRefusedWhole) {
    // Starts with room for 4 bytes and may grow to 10. The 8 bytes below leave 2 free.
    TextBuilder b(4, 10);
    ASSERT_TRUE(b.Append("12345678"));
    // "é" is two bytes and "<b>" a tag: neither may be cut to fit the last bytes.
    struct Case {
        std::string text;
        bool fits;
    };
    // The cases share one builder, so their order matters: 4 and 3 bytes are refused with 2 free,
    // one "é" fills the buffer to 10, the empty text still fits, and "x" would be byte 11.
    for (const Case& c : {Case{"\xC3\xA9\xC3\xA9", false}, Case{"<b>", false}, Case{"\xC3\xA9", true},
                          Case{"", true}, Case{"x", false}}) {
        SCOPED_TRACE(c.text);
        const std::string before = b.ToString();
        EXPECT_EQ(b.Append(c.text), c.fits);
        EXPECT_EQ(b.ToString(), c.fits ? before + c.text : before);
        EXPECT_LE(b.Length(), 10u);
    }
    EXPECT_EQ(b.View(), "12345678\xC3\xA9");
    b.Clear();
    EXPECT_TRUE(b.Append("0123456789")) << "the limit itself is reachable after emptying";
}

TEST(TextBuilderTest, TheSharedBuilderHoldsExactlyTheLongestTemplateText) {
    TextBuilder& b = StringUtils::EmptyStringBuilder();
    EXPECT_TRUE(b.Append(std::string(StringUtils::MAX_TEXT_LENGTH - 1, 'a')));
    // Brings the length to exactly MAX_TEXT_LENGTH; the next character is one too many.
    EXPECT_TRUE(b.Append('b'));
    EXPECT_FALSE(b.Append('c'));
    EXPECT_EQ(b.Length(), StringUtils::MAX_TEXT_LENGTH);
    // Empties the shared buffer again, so the long text doesn't stay in it after the test.
    StringUtils::EmptyStringBuilder();
}

}  // namespace
