// The configuration's object image ("save.bin", the shipped "data.bin"): the exact bytes
// of the format, round trips, and damaged images, each refused without harm.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/data/NrbfList.h"
#include "engine/data/NrbfReader.h"
#include "engine/data/NrbfWriter.h"
#include "services/ImageBytes.h"
#include "services/config/GameConfigImage.h"
#include "services/config/RemoteConfig.h"
#include "support/ShippedSongs.h"

namespace {

using engine::NrbfReader;
using engine::NrbfWriter;
using Orvane::GameConfig;
using Orvane::GameConfigImage;
using servicestest::ImageBytes;
using servicestest::kCore;
using servicestest::kLib;

// Sets a few members and leaves the rest alone, so the expected bytes also pin defaults: 5 for
// pushNotificationMinLevel, 15 for rateLevel, true for disableNativeAds.
GameConfig Sample() {
    GameConfig c;
    c.cfgId = "c1";
    c.levelsData = std::vector<std::string>{"a", "b"};
    c.adsFrequencyDef.NumOfRetry = 4;
    c.audioOffset = 43;
    return c;
}

// Sample() as the format lays it out, assembled by hand.
std::vector<std::uint8_t> SampleBytes() {
    // This name appears twice in the image, as the type of levelsData and as the class of the list
    // record, and both must be the same text.
    const std::string list = "System.Collections.Generic.List`1[[System.String, " + kCore + "]]";
    ImageBytes i;
    i.Header().Library(2, kLib);
    // ClassWithMembersAndTypes, id 1, ten members.
    i.U8(5).I32(1).Str("Orvane.GameConfig").I32(10);
    // The kinds, the type details and the values below follow this member order, so moving a name
    // means moving its entry in the other three.
    for (const char* m :
         {"cfgId", "debugCode", "skipEndLevelAds", "adsFrequencyDef", "levelsData",
          "pushNotificationMinLevel", "rateLevel", "disableNativeAds", "audioOffset", "databaseUrl"})
        i.Str(m);
    // Kinds: String, String, Primitive, Class, SystemClass, Primitive x4, String.
    for (int k : {1, 1, 0, 4, 3, 0, 0, 0, 0, 1}) i.U8(std::uint8_t(k));
    // Details come just for the kinds that need them: primitives, the class and the system class.
    // The three strings have none, so the first detail belongs to skipEndLevelAds.
    i.U8(1);                                 // Boolean
    i.Str("Orvane.AdsFrequencyDef").I32(2);  // class, library 2
    i.Str(list);                             // system class
    i.U8(8).U8(8).U8(1).U8(8);               // Int32, Int32, Boolean, Int32
    i.I32(2);                                // the class's library
    // Ids are handed out at first mention: the strings take 3 and 4, the two references 5 and 6,
    // and the last string 7, although records 5 and 6 come after it. Empty texts are written here
    // as strings with an id, unlike the null in the analytics queue.
    i.String(3, "c1").String(4, "").U8(0).Ref(5).Ref(6).I32(5).I32(15).U8(1).I32(43).String(7, "");
    // The nested records, in the order they were referenced.
    i.U8(5).I32(5).Str("Orvane.AdsFrequencyDef").I32(6);
    for (const char* m :
         {"DelayLoadRV", "DelayLoadInt", "Interstitial", "RetryTime", "WaitingTime", "NumOfRetry"})
        i.Str(m);
    // Two loops, because the format puts the kinds of the whole class before the first type
    // detail: six times primitive, then six times Int32.
    for (int k = 0; k < 6; ++k) i.U8(0);
    for (int k = 0; k < 6; ++k) i.U8(8);
    // The leading 2 is the library id; the six values follow, ending with the 4 that Sample() gave
    // NumOfRetry.
    i.I32(2).I32(10).I32(10).I32(10).I32(10).I32(10).I32(4);
    // SystemClassWithMembersAndTypes: the list with its items array, size and version.
    i.U8(4).I32(6).Str(list).I32(3).Str("_items").Str("_size").Str("_version");
    // Kind 6 is a string array and carries no detail, so the two 8s belong to _size and _version.
    // A system class has no library id, so the values follow at once.
    i.U8(6).U8(0).U8(0).U8(8).U8(8);
    // The items array gets id 8, since 7 went to databaseUrl. The size is 2 and the version 0.
    i.Ref(8).I32(2).I32(0);
    // ArraySingleString of two.
    i.U8(17).I32(8).I32(2).String(9, "a").String(10, "b");
    return i.End().b;
}

TEST(GameConfigImageTest, WritesTheFormatsExactBytes) {
    auto bytes = NrbfWriter::Write(GameConfigImage::ToImage(Sample()));
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, SampleBytes());
}

TEST(GameConfigImageTest, ReadsTheHandMadeImage) {
    // Starts from the hand-made bytes, so a mistake shared by writer and reader can't hide here as
    // it could in a round trip.
    auto value = NrbfReader::Read(SampleBytes());
    ASSERT_TRUE(value);
    auto config = GameConfigImage::FromImage(*value);
    ASSERT_TRUE(config);
    EXPECT_EQ(*config, Sample());
}

TEST(GameConfigImageTest, RoundTripsEveryField) {
    // Takes values at the edges: the largest 32-bit number, negative numbers, an empty text inside
    // the list and letters of more than one byte.
    GameConfig full;
    full.cfgId = "remote-7";
    full.debugCode = "SOS";
    full.skipEndLevelAds = true;
    full.adsFrequencyDef = {1, 2, 3, 4, 5, 6};
    full.levelsData = std::vector<std::string>{"x", "", "Ünïcödé"};
    full.pushNotificationMinLevel = -1;
    full.rateLevel = 2147483647;
    full.disableNativeAds = false;
    full.audioOffset = -80;
    full.databaseUrl = "https://example.invalid/data.db";
    GameConfig noList;
    // An absent list and an empty one are different values and must stay so through the image; the
    // comparison below tells them apart.
    noList.levelsData.reset();
    GameConfig emptyList;
    emptyList.levelsData = std::vector<std::string>{};
    for (const GameConfig& c : {full, noList, emptyList, GameConfig{}}) {
        auto bytes = NrbfWriter::Write(GameConfigImage::ToImage(c));
        ASSERT_TRUE(bytes);
        auto value = NrbfReader::Read(*bytes);
        ASSERT_TRUE(value);
        auto back = GameConfigImage::FromImage(*value);
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, c);
    }
}

// Damaged or foreign images: each is refused (so the caller falls back), none crashes.
TEST(GameConfigImageTest, RefusesDamagedImages) {
    const std::vector<std::uint8_t> good = SampleBytes();
    // Works on a copy, so the damage of one case doesn't reach the next.
    auto mutate = [&](auto f) {
        std::vector<std::uint8_t> b = good;
        f(b);
        return b;
    };
    // Rebuilds the default configuration in its own member order with one member's type and value
    // swapped, so the image is well formed and the fault lies in that member alone. The name must
    // match a member exactly; otherwise the result is an intact image, and the case fails because
    // it is accepted.
    auto withMember = [](const char* name, engine::NrbfType t, engine::NrbfValue v) {
        engine::NrbfValue o = GameConfigImage::ToImage(GameConfig{});
        engine::NrbfValue bad = engine::NrbfValue::Object(GameConfigImage::CLASS_NAME, kLib);
        for (const auto& m : o.Members()) {
            if (m.name == name)
                bad.Add(m.name, t, v);
            else
                bad.Add(m.name, m.type, m.value);
        }
        return *NrbfWriter::Write(bad);
    };
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    // The header takes 17 bytes: one for the record kind and four 32-bit numbers. The fixed
    // offsets point into the root class record: its kind at 0x57, the length of its name at 0x5C,
    // and its member count at 0x6E to 0x71, set to 0x7FFFFFFF. They follow the library record, so
    // a library name of another length moves them.
    const Case cases[] = {
        {"empty file", {}},
        {"header only", std::vector<std::uint8_t>(good.begin(), good.begin() + 17)},
        {"cut in the middle", std::vector<std::uint8_t>(good.begin(), good.begin() + good.size() / 2)},
        {"no end record", std::vector<std::uint8_t>(good.begin(), good.end() - 1)},
        {"text instead of an image", {'{', '"', 'c', '"', '}'}},
        {"member count far too large", mutate([](auto& b) {
             b[0x6E] = b[0x6F] = b[0x70] = 0xFF;
             b[0x71] = 0x7F;
         })},
        {"unknown record kind", mutate([](auto& b) { b[0x57] = 0x42; })},
        {"string length past the end", mutate([](auto& b) { b[0x5C] = 0x7F; })},
        {"another class", *NrbfWriter::Write(engine::NrbfValue::Object("Orvane.Other", kLib))},
        {"a list at the root", *NrbfWriter::Write(engine::NrbfList::OfStrings({"a"}))},
        {"cfgId a number", withMember("cfgId", engine::NrbfType::Primitive(engine::NrbfPrimitiveType::Int32),
                                      engine::NrbfValue::Int32(3))},
        {"rateLevel a string",
         withMember("rateLevel", engine::NrbfType::String(), engine::NrbfValue::String("15"))},
        {"rateLevel beyond 32 bits",
         withMember("rateLevel", engine::NrbfType::Primitive(engine::NrbfPrimitiveType::Int64),
                    engine::NrbfValue::Int64(int64_t(1) << 40))},
        {"levelsData not a list",
         withMember("levelsData", engine::NrbfType::String(), engine::NrbfValue::String("a,b"))},
        {"adsFrequencyDef of another class",
         withMember("adsFrequencyDef", engine::NrbfType::Class("Orvane.Other", kLib),
                    engine::NrbfValue::Object("Orvane.Other", kLib))},
    };
    for (const Case& c : cases) {
        // Declared afresh for each case, so a reason left by an earlier one can't satisfy the
        // check below.
        std::string why;
        std::optional<GameConfig> config;
        if (auto value = NrbfReader::Read(c.bytes, &why)) config = GameConfigImage::FromImage(*value, &why);
        EXPECT_FALSE(config) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
    }
}

TEST(GameConfigImageTest, MissingMembersKeepTheirDefaults) {
    // An image with one member out of ten, as a writer that knew fewer members would leave it.
    engine::NrbfValue partial = engine::NrbfValue::Object(GameConfigImage::CLASS_NAME, kLib);
    partial.Add("cfgId", engine::NrbfType::String(), engine::NrbfValue::String("only"));
    auto config = GameConfigImage::FromImage(*NrbfReader::Read(*NrbfWriter::Write(partial)));
    ASSERT_TRUE(config);
    GameConfig expected;
    expected.cfgId = "only";
    EXPECT_EQ(*config, expected);
}

TEST(GameConfigJsonTest, AbsentKeysKeepTheirDefaults) {
    struct Case {
        const char* json;
        int rateLevel;
        bool hasLevels;
        bool parses;
    };
    // 15 is the default rateLevel. A null list counts as absent, an unknown key is ignored, and a
    // number given as text refuses the whole configuration instead of being converted. Where
    // parses is false the other expectations are fillers.
    const Case cases[] = {
        {R"({"cfgId":"r1","levelsData":["a"]})", 15, true, true},
        {R"({"rateLevel":3,"unknown":1})", 3, false, true},
        {R"({"levelsData":null})", 15, false, true},
        {R"({"rateLevel":"3"})", 0, false, false},
        {R"([1,2])", 0, false, false},
        {"<html>not found</html>", 0, false, false},
    };
    for (const Case& c : cases) {
        auto config = Orvane::SDK::RemoteConfig::ParseConfig(c.json);
        ASSERT_EQ(config.has_value(), c.parses) << c.json;
        // A refused text has nothing more to compare; the line above has already checked that the
        // refusal was expected.
        if (!config) continue;
        EXPECT_EQ(config->rateLevel, c.rateLevel) << c.json;
        EXPECT_EQ(config->levelsData.has_value(), c.hasLevels) << c.json;
        EXPECT_EQ(config->adsFrequencyDef, Orvane::AdsFrequencyDef{}) << c.json;
    }
}

#ifdef DG_SHIPPED_CONFIG
// What the game falls back to offline: every shipped song in campaign order, no debug
// code, no database address, and the desktop's output delay.
TEST(GameConfigImageTest, TheShippedImageHoldsTheCampaign) {
    // If the file can't be opened, bytes stays empty, the reader refuses it as in the "empty file"
    // case, and the message shows the path.
    std::ifstream in(DG_SHIPPED_CONFIG, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto value = NrbfReader::Read(bytes);
    ASSERT_TRUE(value) << DG_SHIPPED_CONFIG;
    auto config = GameConfigImage::FromImage(*value);
    ASSERT_TRUE(config);
    // Compares order as well as content, so a song moved within the campaign fails here too.
    EXPECT_EQ(config->levelsData, testsupport::ShippedSongs());
    EXPECT_EQ(config->debugCode, "");
    EXPECT_EQ(config->databaseUrl, "");
    EXPECT_GT(config->audioOffset, 0);
}
#endif

}  // namespace
