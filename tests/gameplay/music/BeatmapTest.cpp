/*
 * Checks beatmap timing and lookup on small maps built in memory, with no file or audio. A
 * two-tempo map is shared by the beat length and hold marker tests, since marker times are derived
 * from the tempo in force at their start. The remaining tests cover searching notes by exact time
 * and the flags and parameter text of a single note.
 */
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "gameplay/music/Beatmap.h"

namespace Music {
namespace {

Beatmap TwoTempos() {
    Beatmap m;
    m.beats = {BeatData{0, 120}, BeatData{10000, 60}};
    return m;
}

TEST(Beatmap, BeatLengthOfTheTempoInForce) {
    const Beatmap m = TwoTempos();
    const struct {
        // Times before the first tempo point use that point, and a new tempo counts from its own
        // millisecond: 9999 still gives 60000 / 120 = 500, 10000 gives 60000 / 60 = 1000.
        int32_t time;
        double length;
    } cases[] = {{-5000, 500}, {0, 500}, {9999, 500}, {10000, 1000}, {10001, 1000}, {2147483647, 1000}};
    for (const auto& c : cases) EXPECT_EQ(m.GetBeatLength(c.time), c.length) << c.time;

    Beatmap three;
    three.beats = {BeatData{1000, 100}, BeatData{2000, 200}, BeatData{3000, 300}};
    EXPECT_EQ(three.GetBeatLength(0), 600);
    EXPECT_EQ(three.GetBeatLength(1999), 600);
    EXPECT_EQ(three.GetBeatLength(2500), 300);
    EXPECT_EQ(three.GetBeatLength(3000), 200);

    // Without tempo points the length is 0, so callers must not divide by it unchecked.
    EXPECT_EQ(Beatmap().GetBeatLength(0), 0);
    EXPECT_EQ(Beatmap::GetBeatLengthFromBPM(127.5), 60000 / 127.5);
}

TEST(Beatmap, FindHitObject) {
    Beatmap m;
    for (int32_t t : {100, 200, 200, 400}) {
        HitObject h;
        h.Time = t;
        // Lane holds the insertion index, which tells the two notes at 200 apart.
        h.Lane = static_cast<float>(m.hitObjects.size());
        m.hitObjects.push_back(h);
    }
    ASSERT_NE(m.FindHitObject(200), nullptr);
    EXPECT_EQ(m.FindHitObject(200)->Lane, 1);  // the first of equal times
    EXPECT_EQ(m.FindHitObject(400), &m.hitObjects[3]);
    EXPECT_EQ(m.FindHitObject(100), &m.hitObjects[0]);
    for (int32_t t : {99, 300, 401}) EXPECT_EQ(m.FindHitObject(t), nullptr) << t;
    EXPECT_EQ(Beatmap().FindHitObject(0), nullptr);
}

TEST(Beatmap, ParseHoldMarkers) {
    const Beatmap m = TwoTempos();
    const std::vector<std::string_view> tokens = {"1", "0.333", "-0.333", " 2 ", "+.5"};
    auto times = m.ParseHoldMarkers(1000, tokens);
    ASSERT_TRUE(times.has_value());
    // 1000 + 500 × beats, truncated toward zero: 1166.5 gives 1166 and 833.5 gives 833.
    EXPECT_EQ(*times, (std::vector<int32_t>{1500, 1166, 833, 2000, 1250}));
    // Below zero the truncation still goes toward zero: -166.5 gives -166.
    EXPECT_EQ(m.ParseHoldMarkers(0, std::vector<std::string_view>{"-0.333"}), (std::vector<int32_t>{-166}));
    // The tempo is the one at the start time.
    EXPECT_EQ(m.ParseHoldMarkers(10000, std::vector<std::string_view>{"1"}), (std::vector<int32_t>{11000}));

    // One bad token after a good one rejects the whole list; 1e10 beats parse as a number, but
    // 5e12 ms does not fit in int32_t.
    for (std::string_view bad : {"x", "", "nan", "1e10", "-1e10"}) {
        EXPECT_FALSE(m.ParseHoldMarkers(0, std::vector<std::string_view>{"1", bad}).has_value()) << bad;
    }
    // No tokens is a success with an empty list, distinct from the failures above.
    EXPECT_EQ(m.ParseHoldMarkers(0, {}), std::vector<int32_t>{});
}

TEST(HitObject, ParametersAndActivity) {
    HitObject h;
    EXPECT_TRUE(h.IsActive());
    h.SetActive(false);
    EXPECT_FALSE(h.IsActive());
    h.Parameters = "weekend";
    // Matching is by case-sensitive substring, so "end" is found inside "weekend".
    EXPECT_TRUE(h.HasParameter("end"));
    EXPECT_FALSE(h.HasParameter("End"));
    h.Parameters.clear();
    EXPECT_FALSE(h.HasParameter("end"));
}

}  // namespace
}  // namespace Music
