// Whole numbers arrive from other writers as reals (1.0, 4.5e15): taken while a double holds
// them exactly, refused when they have a fraction or lie past 2^53.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "shell/orvane/JsonRecord.h"

namespace {

struct Numbers {
    int32_t small = 7;
    int64_t big = 7;
    template <class V>
    void Fields(V& v) {
        v("small", small);
        v("big", big);
    }
};

TEST(JsonRecordTest, IntegralRealsAreWholeNumbers) {
    struct Case {
        const char* text;
        bool ok;
        int32_t small;
        int64_t big;
    };
    const Case cases[] = {
        {R"({"small":1.0,"big":4.5e15})", true, 1, 4500000000000000},
        {R"({"small":-2.0,"big":9007199254740992.0})", true, -2, 9007199254740992},
        {R"({"big":-9007199254740992.0})", true, 7, -9007199254740992},
        {R"({"small":1.5})", false, 0, 0},
        {R"({"big":1.8014398509481984e16})", false, 0, 0},  // 2^54: past exact
        {R"({"small":3.0e9})", false, 0, 0},                // whole, but not an int32
        {R"({"small":"1"})", false, 0, 0},
        {R"({"small":12,"big":-3})", true, 12, -3},
    };
    for (const Case& c : cases) {
        auto r = Orvane::JsonRecord::FromText<Numbers>(c.text);
        ASSERT_EQ(r.has_value(), c.ok) << c.text;
        if (!c.ok) continue;
        EXPECT_EQ(r->small, c.small) << c.text;
        EXPECT_EQ(r->big, c.big) << c.text;
    }
}

}  // namespace
