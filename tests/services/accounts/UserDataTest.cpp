// The player's record: its bitmaps, coin rules, copying and its JSON form.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "services/accounts/UserData.h"

namespace {

using Orvane::Accounts::UserData;
using BitMaps = std::vector<int64_t>;

// Checks UserData by itself, with no cloud, preferences or frames. Most tests run a small table
// and compare whole bitmap lists or whole JSON texts, so a change in bit layout, key order or
// defaults fails here. That matters because saved device copies and cloud records are read back in
// this same form.
TEST(UserDataTest, BitMapsHold53IdsAnElement) {
    struct Case {
        std::vector<int> ids;
        BitMaps expected;
    };
    const Case cases[] = {
        {{0}, {1}},
        {{0, 53}, {1, 1}},
        {{52}, {int64_t{1} << 52}},
        {{106}, {0, 0, 1}},
        {{105}, {0, int64_t{1} << 52}},
        {{1, 1, 2}, {6}},
    };
    // Id 105 is 1 * 53 + 52, so it sets bit 52 of the second element and the first is filled in as
    // 0. Ids 1, 1 and 2 give 2 + 4 = 6, as adding twice sets the same bit. With 53 bits an element
    // stays below 2^53 and survives being stored as a double.
    for (const Case& c : cases) {
        UserData d;
        for (int id : c.ids) d.AddSong(id);
        ASSERT_TRUE(d.songs.has_value());
        EXPECT_EQ(*d.songs, c.expected);
        for (int id : c.ids) EXPECT_TRUE(d.HasSong(id)) << id;
        EXPECT_FALSE(d.cars.has_value()) << "songs and cars are apart";
    }
}

TEST(UserDataTest, RemovingClearsOneBitAndNeverShortens) {
    UserData d;
    d.AddCar(3);
    d.AddCar(60);
    d.RemoveCar(60);
    // Car 3 is bit 3 of the first element, which is 8. Car 60 is 53 + 7, so its bit was in the
    // second element, which stays in the list as 0.
    EXPECT_EQ(*d.cars, (BitMaps{8, 0}));
    EXPECT_FALSE(d.HasCar(60));
    EXPECT_TRUE(d.HasCar(3));
    d.RemoveCar(200);  // past the list: nothing, no failure
    EXPECT_EQ(*d.cars, (BitMaps{8, 0}));
    EXPECT_FALSE(d.HasCar(200));
    UserData none;
    none.RemoveCar(0);
    // Removing from an absent list does not make one, so the record still writes null for it.
    EXPECT_FALSE(none.cars.has_value());
}

TEST(UserDataTest, NegativeIdsAreNeverOwned) {
    UserData d;
    d.AddSong(-1);
    d.AddCar(-53);
    EXPECT_FALSE(d.songs.has_value()) << "no list is made for an id that names nothing";
    EXPECT_FALSE(d.cars.has_value());
    // Now a first element exists. In C++ -1 / 53 is 0, so an id of -1 that was not refused would
    // reach this element with a negative bit number.
    d.AddSong(52);
    d.AddSong(-1);
    d.RemoveSong(-1);
    EXPECT_EQ(*d.songs, (BitMaps{int64_t{1} << 52}));
    EXPECT_FALSE(d.HasSong(-1));
    EXPECT_FALSE(d.HasSong(-53));
}

// Both ends are held when adding: 100 - 500 stops at 0, and the largest int plus itself stays
// there, a sum that would overflow an int.
TEST(UserDataTest, CoinsAreHeldBetweenZeroAndTheLargestInt) {
    constexpr int kMax = std::numeric_limits<int>::max();
    struct Case {
        int start, add, expected;
    };
    const Case cases[] = {
        {100, -500, 0},
        {100, 50, 150},
        {kMax - 1, 5, kMax},
        {kMax, kMax, kMax},
        {0, std::numeric_limits<int>::min(), 0},
    };
    for (const Case& c : cases) {
        UserData d;
        d.SetCoin(c.start);
        d.AddCoin(c.add);
        EXPECT_EQ(d.coin, c.expected) << c.start << " + " << c.add;
    }
    UserData d;
    d.SetCoin(-5);
    EXPECT_EQ(d.coin, -5) << "SetCoin is unclamped";
}

TEST(UserDataTest, CopyTakesEverythingWithoutSharingLists) {
    UserData from;
    from.version = 4;
    from.coin = 30;
    from.AddSong(2);
    from.activeCar = 3;
    from.removeAds = true;
    UserData to;
    // The target owns a car the source does not, so the copy has to take the list away, not merely
    // skip it.
    to.AddCar(1);
    to.Copy(from);
    EXPECT_EQ(to.version, 4);
    EXPECT_EQ(to.coin, 30);
    EXPECT_EQ(*to.songs, (BitMaps{4}));
    EXPECT_FALSE(to.cars.has_value()) << "an absent list stays absent, not empty";
    EXPECT_EQ(to.activeCar, 3);
    EXPECT_TRUE(to.removeAds);
    // A change to the source after the copy must not show in the target.
    from.AddSong(5);
    EXPECT_FALSE(to.HasSong(5));
}

TEST(UserDataTest, MergeTakesOnlyAHigherVersion) {
    struct Case {
        int local, remote;
        bool taken;
    };
    // An equal version keeps the local record, so a tie never replaces what the player has on the
    // device.
    for (const Case& c : {Case{1, 2, true}, Case{2, 2, false}, Case{3, 2, false}}) {
        UserData local, remote;
        local.version = c.local;
        local.coin = 1;
        remote.version = c.remote;
        remote.coin = 2;
        EXPECT_EQ(local.Merge(&remote), c.taken) << c.local << " vs " << c.remote;
        EXPECT_EQ(local.coin, c.taken ? 2 : 1);
    }
    UserData local;
    EXPECT_FALSE(local.Merge(nullptr));
}

TEST(UserDataTest, JsonKeepsItsKeysInOrder) {
    UserData d;
    d.version = 1;
    EXPECT_EQ(d.ToJson(), R"({"v":1,"c":0,"s":null,"a":null,"ac":-1,"r":false})");
    // Song 52 is the highest bit of an element, 2^52, written out as 4503599627370496 with no
    // exponent or rounding.
    d.AddSong(52);
    d.AddCar(0);
    d.coin = 12;
    d.activeCar = 2;
    d.removeAds = true;
    EXPECT_EQ(d.ToJson(), R"({"v":1,"c":12,"s":[4503599627370496],"a":[1],"ac":2,"r":true})");
    auto back = UserData::FromJson(d.ToJson());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->ToJson(), d.ToJson());
}

TEST(UserDataTest, ReadingKeepsDefaultsAndTakesWholeReals) {
    struct Case {
        const char* text;
        bool ok;
        const char* expected;  // the record written back
    };
    const Case cases[] = {
        {R"({"c":5})", true, R"({"v":0,"c":5,"s":null,"a":null,"ac":-1,"r":false})"},
        {R"({"x":1,"v":2})", true, R"({"v":2,"c":0,"s":null,"a":null,"ac":-1,"r":false})"},
        // A REST database writes large whole numbers as reals.
        {R"({"v":3.0,"s":[4.503599627370496e15],"ac":1.0})", true,
         R"({"v":3,"c":0,"s":[4503599627370496],"a":null,"ac":1,"r":false})"},
        {R"({"c":"many"})", false, ""},
        {R"({"s":[0.5]})", false, ""},
        {"[1,2]", false, ""},
        {"{\"v\":", false, ""},
    };
    // Missing keys keep their defaults and unknown keys are ignored. A real is accepted when it is
    // whole, so 3.0 reads as 3 while 0.5 refuses the entire record.
    for (const Case& c : cases) {
        std::string why;
        auto d = UserData::FromJson(c.text, &why);
        ASSERT_EQ(d.has_value(), c.ok) << c.text << " " << why;
        if (c.ok)
            EXPECT_EQ(d->ToJson(), c.expected) << c.text;
        else
            EXPECT_FALSE(why.empty()) << c.text;
    }
}

}  // namespace
