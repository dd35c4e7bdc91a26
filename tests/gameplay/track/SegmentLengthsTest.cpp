// The baked length table the driving level reads instead of building pieces: what it takes
// from a table text, and that the shipped table agrees with every shipped piece built.
#include <cmath>

#include "TrackTestSupport.h"
#include "gameplay/track/SegmentLengths.h"

namespace tracktest {
namespace {

using DriveGame::SegmentLengths;

TEST(SegmentLengthsParse, KeepsWellFormedEntriesAndRefusesOtherTexts) {
    struct Case {
        const char* text;
        bool table;
        size_t entries;
    };
    const Case cases[] = {
        {R"({"segments":[{"name":"A","length":128.5,"timeMs":2000},{"name":"B","length":64}]})", true, 2},
        {R"({"segments":[{"name":"A","length":-1},{"name":"B","length":0},{"length":5},{"name":"C"},
                         {"name":7,"length":5},{"name":"D","length":"5"},3,{"name":"E","length":1e300}]})",
         true, 0},
        {R"({"segments":[]})", true, 0},
        {R"({"pieces":[]})", false, 0},
        {R"({"segments":{"name":"A","length":1}})", false, 0},
        {R"([1,2])", false, 0},
        {"not json", false, 0},
        {"", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        auto t = SegmentLengths::Parse(c.text, &error);
        ASSERT_EQ(t.has_value(), c.table) << error;
        if (!t) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_EQ(t->Size(), c.entries);
    }
    auto t = SegmentLengths::Parse(cases[0].text);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->Length("A"), 128.5f);
    EXPECT_EQ(t->Length("B"), 64.0f);
    EXPECT_FALSE(t->Length("a"));
    EXPECT_FALSE(t->Length("C"));
}

class ShippedSegmentLengthsTest : public TrackWorld {};

// The level trusts the table to be what an instance reports, to the bit.
TEST_F(ShippedSegmentLengthsTest, EveryBakedLengthIsThePieceBuilt) {
    auto table = SegmentLengths::LoadFolder("Tracks/");
    ASSERT_TRUE(table);
    const auto names = ShippedPieceNames();
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(table->Size(), names.size());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        RaceTrack* piece = LoadPiece(name);
        ASSERT_TRUE(piece);
        ASSERT_TRUE(table->Length(name));
        EXPECT_EQ(*table->Length(name), piece->GetLength());
    }
    EXPECT_FALSE(SegmentLengths::LoadFolder("Tracks/NoSuchEnvironment/"));
}

}  // namespace
}  // namespace tracktest
