// The "--size WxH" option's reading: what it takes and what it refuses.
#include <gtest/gtest.h>

#include "engine/platform/WindowSize.h"

// The accepted cases sit on the limits: 1 and 8192 pass for either side, while 0 and 8193 are
// refused. The joining letter must be a lower-case x, with no spaces around it.
TEST(WindowSizeTest, TakesTwoNumbersJoinedByAnXAndRefusesTheRest) {
    struct Case {
        const char* text;
        bool ok;
        int w, h;
    } cases[] = {{"1080x1920", true, 1080, 1920}, {"1x1", true, 1, 1},     {"8192x8192", true, 8192, 8192},
                 {"0x100", false, 0, 0},          {"100x", false, 0, 0},   {"x100", false, 0, 0},
                 {"100x200x3", false, 0, 0},      {"-5x100", false, 0, 0}, {"100 x 200", false, 0, 0},
                 {"8193x10", false, 0, 0},        {"", false, 0, 0},       {"1080X1920", false, 0, 0}};
    for (const Case& c : cases) {
        // No accepted size is negative, so a refusal that had already written w, say 100 out of
        // "100x", shows up in the check below.
        int w = -1, h = -1;
        EXPECT_EQ(engine::ParseWindowSize(c.text, w, h), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(w, c.w) << c.text;
            EXPECT_EQ(h, c.h) << c.text;
        } else {
            EXPECT_EQ(w, -1) << c.text << ": untouched";
        }
    }
}
