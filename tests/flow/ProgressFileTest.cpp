// The bytes of "game.bin": the golden layout, every version the reader takes, and files
// cut short or claiming more records than they hold.
#include <gtest/gtest.h>

#include "flow/Campaign.h"
#include "flow/CatalogueFixture.h"
#include "flow/ProgressFile.h"

namespace {

// GetHash's result is dereferenced unchecked, so pass just names it can hash. A repeated name
// collapses into one set entry, which would leave a hand-written count too high. The set's own
// order is the order Records later writes in.
std::set<LevelHash> Hashes(std::initializer_list<const char*> names) {
    std::set<LevelHash> out;
    for (const char* n : names) out.insert(*Campaign::GetHash(n));
    return out;
}

// Little-endian writer for hand-made files.
struct Bytes {
    std::vector<uint8_t> b;
    // Writes sizeof(T) bytes, lowest first, so the template argument fixes the field's width and
    // callers spell it out: Put<uint16_t>(4) appends 04 00. The cast to uint64_t sign-extends a
    // negative value, so Put<int32_t>(-7) appends F9 FF FF FF.
    template <class T>
    Bytes& Put(T v) {
        for (size_t i = 0; i < sizeof(T); ++i)
            b.push_back(static_cast<uint8_t>(static_cast<uint64_t>(v) >> (8 * i)));
        return *this;
    }
    // Adds no count of its own. The caller puts one first, which lets a test claim a number that
    // disagrees with the records.
    Bytes& Records(const std::set<LevelHash>& hs) {
        for (const LevelHash& h : hs) Put<uint64_t>(h.low).Put<uint64_t>(h.high);
        return *this;
    }
};

TEST(ProgressFileTest, WritesTheGoldenLayout) {
    // Made by an independent script: u16 4, u16 count, then (low, high) of each MD5, in
    // ascending (high, low) order, 16 bytes a record.
    const std::vector<uint8_t> golden =
        cataloguetest::ReadBytes(std::string(DG_TEST_FIXTURES) + "/appdata/game.bin");
    // Header plus three records is 52 bytes. Asserted first, so a wrong fixture stops the test
    // here instead of failing as a byte mismatch.
    ASSERT_EQ(golden.size(), 4u + 3 * 16);
    const auto levels = Hashes({"demo_song_1", "demo_song_2", "Alpha"});
    EXPECT_EQ(ProgressFile::Write(levels), golden);
    ProgressFile::Contents c = ProgressFile::Read(golden);
    EXPECT_EQ(c.version, 4);
    EXPECT_EQ(c.levels, levels);
    EXPECT_FALSE(c.items);
    EXPECT_EQ(c.error, "");
}

TEST(ProgressFileTest, ReadsEveryVersion) {
    const auto levels = Hashes({"a", "b"});
    const auto items = Hashes({"car1"});
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        std::optional<uint16_t> version;
        std::set<LevelHash> levels;
        // nullopt means the file has no item section, which is not the same as a section without
        // records.
        std::optional<std::set<LevelHash>> items;
        std::string error = "";  // records read are kept even when the rest is damage
    };
    // Rows that leave out the last member expect no error. Version 3 puts an int32 and a second
    // u16 count between the level and the item records, and the value of that int32 (-7 or 0) does
    // not affect the result. The same four extra bytes are an error in version 4 and pass without
    // one in version 5.
    const Case cases[] = {
        {"version 0 alone", Bytes().Put<uint16_t>(0).b, 0, {}, std::nullopt},
        {"version 0 ignores the rest",
         Bytes().Put<uint16_t>(0).Put<uint16_t>(2).Records(levels).b,
         0,
         {},
         std::nullopt},
        {"version 1", Bytes().Put<uint16_t>(1).Put<uint16_t>(2).Records(levels).b, 1, levels, std::nullopt},
        {"version 2", Bytes().Put<uint16_t>(2).Put<uint16_t>(2).Records(levels).b, 2, levels, std::nullopt},
        {"version 3 with items",
         Bytes()
             .Put<uint16_t>(3)
             .Put<uint16_t>(2)
             .Records(levels)
             .Put<int32_t>(-7)
             .Put<uint16_t>(1)
             .Records(items)
             .b,
         3, levels, items},
        {"version 5", Bytes().Put<uint16_t>(5).Put<uint16_t>(2).Records(levels).b, 5, levels, std::nullopt},
        {"version 5 may carry more", Bytes().Put<uint16_t>(5).Put<uint16_t>(2).Records(levels).Put<uint32_t>(9).b,
         5, levels, std::nullopt},
        {"trailing bytes", Bytes().Put<uint16_t>(4).Put<uint16_t>(2).Records(levels).Put<uint32_t>(9).b, 4,
         levels, std::nullopt, "4 bytes follow the level records"},
        {"trailing bytes after items",
         Bytes().Put<uint16_t>(3).Put<uint16_t>(2).Records(levels).Put<int32_t>(0).Put<uint16_t>(1).Records(items).Put<uint8_t>(1).b,
         3, levels, items, "1 byte follows the item records"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProgressFile::Contents r = ProgressFile::Read(c.bytes);
        EXPECT_EQ(r.version, c.version);
        EXPECT_EQ(r.levels, c.levels);
        EXPECT_EQ(r.items, c.items);
        EXPECT_EQ(r.error, c.error);
    }
}

TEST(ProgressFileTest, DamagedFilesKeepWhatWasReadBeforeTheDamage) {
    const auto levels = Hashes({"a", "b", "c"});
    // By offset: header 0 to 4, levels 4 to 52, the int32 and the item count 52 to 58, items 58 to
    // 106. The expected numbers below are worked out from these.
    const std::vector<uint8_t> full = Bytes()
                                          .Put<uint16_t>(3)
                                          .Put<uint16_t>(3)
                                          .Records(levels)
                                          .Put<int32_t>(0)
                                          .Put<uint16_t>(3)
                                          .Records(levels)
                                          .b;
    // Cut at every length: never more than was there, always an error until the end.
    for (size_t n = 0; n < full.size(); ++n) {
        std::span<const uint8_t> cut(full.data(), n);
        ProgressFile::Contents r = ProgressFile::Read(cut);
        SCOPED_TRACE(n);
        EXPECT_FALSE(r.error.empty());
        // The version needs just its own two bytes, so it is known even where the count after it
        // is cut off.
        EXPECT_EQ(r.version.has_value(), n >= 2);
        // n is unsigned, so n - 4 would wrap for a shorter cut; hence the separate 0. At n = 40,
        // (40 - 4) / 16 gives 2: the third record is there in part and does not count. The cap of
        // 3 holds once the cut lies beyond the levels.
        size_t complete = n < 4 ? 0 : std::min<size_t>((n - 4) / 16, 3);
        EXPECT_EQ(r.levels.size(), complete);
        size_t itemsStart = 4 + 3 * 16 + 6;
        // itemsStart is 58, so a cut at 75 leaves (75 - 58) / 16 = 1 whole item.
        size_t items = n < itemsStart ? 0 : (n - itemsStart) / 16;
        EXPECT_EQ(r.items ? r.items->size() : 0u, items);
    }
    // A count far beyond the file reads the records there are.
    std::vector<uint8_t> absurd = Bytes().Put<uint16_t>(4).Put<uint16_t>(65535).Records(Hashes({"x"})).b;
    ProgressFile::Contents r = ProgressFile::Read(absurd);
    EXPECT_EQ(r.levels.size(), 1u);
    EXPECT_NE(r.error.find("65535"), std::string::npos);
}

TEST(ProgressFileTest, AtMostTheCountsWidthIsWritten) {
    std::set<LevelHash> many;
    // Each i gives a different pair, so none merge in the set and exactly two records are over the
    // limit.
    for (uint64_t i = 0; i < ProgressFile::MAX_RECORDS + 2; ++i) many.insert({i, i % 3});
    size_t dropped = 0;
    std::vector<uint8_t> bytes = ProgressFile::Write(many, &dropped);
    EXPECT_EQ(dropped, 2u);
    EXPECT_EQ(bytes.size(), 4 + ProgressFile::MAX_RECORDS * 16);
    ProgressFile::Contents r = ProgressFile::Read(bytes);
    EXPECT_EQ(r.levels.size(), ProgressFile::MAX_RECORDS);
    // The count written has to be that of the records kept, not of the set passed in, or reading
    // back would report missing records.
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(*r.levels.begin(), *many.begin());  // the lowest kept, in order
}

}  // namespace
