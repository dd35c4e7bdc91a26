// The game data archive's reader: the catalogue records, the price, data-path and
// difficulty texts, and archives that must be refused whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/core/Log.h"
#include "engine/data/ZipArchive.h"
#include "flow/CatalogueFixture.h"
#include "flow/CatalogueReader.h"
#include "support/ShippedSongs.h"

namespace {

using cataloguetest::BaseEntries;
using cataloguetest::Entries;
using cataloguetest::With;
using cataloguetest::Without;
using cataloguetest::Zip;

// Packs the entries into a real zip first, so a test goes through the archive layer as well as the
// text parser. An empty result means the archive was refused; error, when given, then holds the
// reason.
std::optional<Catalogue> Read(const Entries& entries, std::string* error = nullptr) {
    return CatalogueReader::ReadBytes(Zip(entries), error);
}

TEST(CatalogueReaderTest, ReadsEveryRecordOfAWellFormedArchive) {
    std::string error;
    auto c = Read(BaseEntries(), &error);
    // Fatal on purpose: everything below dereferences c, which is empty after a failed read.
    ASSERT_TRUE(c) << error;

    EXPECT_EQ(c->gameParams.levelCoin, 50);
    EXPECT_EQ(c->gameParams.checkpointCoin, 5);
    EXPECT_EQ(c->gameParams.levelVideoCoinMultiplier, 3);
    EXPECT_EQ(c->gameParams.coinVideoReward, 100);
    // From paintPrice=coin|200: the kind stands before the bar, the amount after it. Songs,
    // wheels, hats, cars and coin packs write their prices in the same form.
    EXPECT_EQ(c->gameParams.paintPrice, (Price{PriceType::COIN, 200}));

    ASSERT_EQ(c->songs.Size(), 2u);
    EXPECT_EQ(c->songs.List()[0]->name, "Alpha");  // file order
    const SongData* alpha = c->songs.Find("Alpha");
    ASSERT_NE(alpha, nullptr);
    // Compares pointers: lookup by id and lookup by name must reach the same record, not two equal
    // ones.
    EXPECT_EQ(c->songs.Find(1), alpha);
    EXPECT_EQ(alpha->sceneName, "DriveLevel");
    EXPECT_EQ(alpha->songName, "Alpha Song");
    EXPECT_EQ(alpha->artistName, "Someone");
    EXPECT_EQ(alpha->iconPath, "Icons/alpha");
    EXPECT_EQ(alpha->dataPath.location, DataLocation::LOCAL_STREAMING);
    EXPECT_EQ(alpha->dataPath.path, "Songs/alpha");
    EXPECT_EQ(alpha->price.type, PriceType::FREE);
    // Alpha has no price2 line. An absent price is EMPTY, a different kind from FREE, which has to
    // be written out.
    EXPECT_EQ(alpha->price2.type, PriceType::EMPTY);
    const SongData* beta = c->songs.Find("Beta");
    ASSERT_NE(beta, nullptr);
    EXPECT_EQ(beta->dataPath.location, DataLocation::REMOTE);
    EXPECT_EQ(beta->dataPath.path, "https://example.invalid/beta");
    EXPECT_EQ(beta->dataHash, "b1");
    // Beta leaves sceneName out. The reader accepts that and the field stays empty.
    EXPECT_EQ(beta->sceneName, "");
    EXPECT_EQ(beta->price, (Price{PriceType::COIN, 300}));
    EXPECT_EQ(beta->price2.type, PriceType::VIDEO);
    EXPECT_EQ(beta->GetDefaultDifficulty(), BeatmapDifficulty::HARD);
    // Alpha offers easy, normal and hard and defaults to NORMAL; Beta, offering hard alone, falls
    // to HARD. EXPERT is not among Alpha's, so GetValidDifficulty answers NORMAL in its place.
    EXPECT_EQ(alpha->GetDefaultDifficulty(), BeatmapDifficulty::NORMAL);
    EXPECT_EQ(alpha->GetValidDifficulty(BeatmapDifficulty::EXPERT), BeatmapDifficulty::NORMAL);
    // One bit for each offered difficulty: easy, normal and hard fill the lowest three.
    EXPECT_EQ(alpha->GetDifficultyMask(), 0b111);

    ASSERT_EQ(c->wheels.Size(), 2u);
    EXPECT_EQ(c->wheels.Find("Classic")->displayName, "Classic");
    EXPECT_EQ(c->wheels.Find(2)->price, (Price{PriceType::COIN, 400}));
    EXPECT_EQ(c->hats.Find("Crown")->price.type, PriceType::VIP);

    const CarData* coupe = c->cars.Find("Coupe");
    ASSERT_NE(coupe, nullptr);
    EXPECT_EQ(coupe->displayName, "The Coupe");
    EXPECT_FALSE(coupe->isDefault);
    // FF8000 is two hex digits for each channel: FF is 255 and gives 1.0, 80 is 128 and gives
    // 128/255, 00 gives 0.
    EXPECT_EQ(coupe->defaultColor, engine::Color(1.0f, 128 / 255.0f, 0.0f));
    EXPECT_EQ(coupe->defaultFinish, CarFinishType::METALLIC);
    // The text holds only a wheel id, which the reader turns into a pointer to the wheel's record:
    // id 1 is Classic here, and Buggy's id 2 is Offroad.
    ASSERT_NE(coupe->defaultWheel, nullptr);
    EXPECT_EQ(coupe->defaultWheel->name, "Classic");
    const CarData* buggy = c->cars.Find(2);
    EXPECT_TRUE(buggy->isDefault);
    EXPECT_EQ(buggy->defaultColor, engine::Color::White());  // absent
    // A cash amount is kept as the text it was written in, while a coin amount becomes a whole
    // number.
    EXPECT_EQ(buggy->price, (Price{PriceType::CASH, std::string("1.99")}));
    EXPECT_EQ(buggy->defaultWheel->name, "Offroad");

    const CoinPackData* pack = c->coinPacks.Find("small");
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pack->localizedText, "PACK_SMALL");
    EXPECT_EQ(pack->spriteName, "coins");
    EXPECT_EQ(pack->coinGain, 100);
    EXPECT_EQ(pack->price.type, PriceType::VIDEO);
    EXPECT_EQ(pack->type, "video");
}

// A difficulty's chart version is the entry at its position among the offered
// difficulties, while the versions follow the pieces of the text as written.
TEST(CatalogueReaderTest, DifficultiesAndVersionsAlign) {
    // board is the difficulty whose leaderboard path is asked for, and path the expected answer:
    // the song's name, a bar, the difficulty's number, then _v and the chart version unless that
    // version is 1.
    struct Case {
        const char* difficulty;
        const char* version;
        std::vector<BeatmapDifficulty> difficulties;
        std::vector<int> versions;
        BeatmapDifficulty board;
        const char* path;
    };
    using D = BeatmapDifficulty;
    // In the first row "unknown" is dropped from the difficulties but its 2 stays in the versions,
    // so HARD, at position 1, takes versions[1] = 2. EASY takes versions[0] = 1 and gets no
    // suffix. In the third row two versions serve three difficulties, and the list is filled up
    // with 1. In the fourth the second "hard" is dropped, so INSANE stands at position 1 and takes
    // 5. In the last, "Hard" and "expert_plus" are not known spellings: case counts, and
    // EXPERT_PLUS is written expert+. EXPERT is then at position 0 and takes 7.
    const Case cases[] = {
        {"easy|unknown|hard", "1|2|3", {D::EASY, D::HARD}, {1, 2, 3}, D::HARD, "S|2_v2"},
        {"easy|unknown|hard", "1|2|3", {D::EASY, D::HARD}, {1, 2, 3}, D::EASY, "S|0"},
        {"normal|hard|expert+",
         "1|1",
         {D::NORMAL, D::HARD, D::EXPERT_PLUS},
         {1, 1, 1},
         D::EXPERT_PLUS,
         "S|5"},
        {"hard|hard|insane", "4|5|6", {D::HARD, D::INSANE}, {4, 5, 6}, D::INSANE, "S|3_v5"},
        {"Hard|expert_plus|expert", "7|8|9", {D::EXPERT}, {7, 8, 9}, D::EXPERT, "S|4_v7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.difficulty) + " / " + c.version);
        // id, difficulty and version are all that a song must have; the other keys may be absent.
        std::string songs =
            std::string("{S}\nid=1\ndifficulty=") + c.difficulty + "\nversion=" + c.version + "\n";
        std::string error;
        auto cat = Read(With(BaseEntries(), "song_list", songs), &error);
        ASSERT_TRUE(cat) << error;
        const SongData* s = cat->songs.Find("S");
        EXPECT_EQ(s->difficulties, c.difficulties);
        EXPECT_EQ(s->versions, c.versions);
        EXPECT_EQ(s->GetLeaderboardPath(c.board), c.path);
    }
}

TEST(CatalogueReaderTest, PriceTexts) {
    struct Case {
        const char* text;  // null for an absent key
        // nullopt means the text is refused. That is not the same as Price{}, the accepted result
        // for no price at all.
        std::optional<Price> expected;
    };
    // A coin amount must be whole, not negative and small enough to store: 0 passes, 1.5 and
    // 99999999999 do not, and blanks around the number are ignored. Cash needs no amount, but
    // "cash" (no value) and "cash|" (an empty text) give different prices. For vip, what follows
    // the bar is dropped. A kind that is not known, which takes in "Coin" with a capital, gives
    // FREE and no error.
    const Case cases[] = {
        {nullptr, Price{}},
        {"", Price{}},
        {"coin|150", Price{PriceType::COIN, 150}},
        {"coin|0", Price{PriceType::COIN, 0}},
        {"coin| 150 ", Price{PriceType::COIN, 150}},
        {"coin|-1", std::nullopt},
        {"coin|", std::nullopt},
        {"coin", std::nullopt},
        {"coin|1.5", std::nullopt},
        {"coin|99999999999", std::nullopt},
        {"cash|0.99", Price{PriceType::CASH, std::string("0.99")}},
        {"cash", Price{PriceType::CASH, {}}},
        {"cash|", Price{PriceType::CASH, std::string()}},
        {"video", Price{PriceType::VIDEO, {}}},
        {"vip|5", Price{PriceType::VIP, {}}},
        {"free", Price{PriceType::FREE, {}}},
        {"Coin|5", Price{PriceType::FREE, {}}},
        {"gems|5", Price{PriceType::FREE, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(absent)");
        std::string text = c.text ? c.text : "";
        std::string error;
        // A null pointer stands for a key the item does not have, as opposed to a key with an
        // empty value.
        auto p = CatalogueReader::ParsePrice(c.text ? &text : nullptr, &error);
        EXPECT_EQ(p, c.expected);
        if (!c.expected) {
            EXPECT_FALSE(error.empty());
        }
    }
}

TEST(CatalogueReaderTest, DataPathTexts) {
    struct Case {
        const char* text;
        DataLocation location;
        const char* path;
    };
    const Case cases[] = {
        {"", DataLocation::UNKNOWN, ""},
        {"Songs/a", DataLocation::UNKNOWN, ""},
        {"local_resource|Songs/a", DataLocation::LOCAL_RESOURCE, "Songs/a"},
        {"local_streaming|Songs/a", DataLocation::LOCAL_STREAMING, "Songs/a"},
        {"remote|https://h/x|y", DataLocation::REMOTE, "https://h/x|y"},
        {"ftp|x", DataLocation::UNKNOWN, "x"},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        DataPath d = CatalogueReader::ParseDataPath(&text);
        EXPECT_EQ(d.location, c.location) << c.text;
        EXPECT_EQ(d.path, c.path) << c.text;
    }
    EXPECT_EQ(CatalogueReader::ParseDataPath(nullptr).location, DataLocation::UNKNOWN);
}

TEST(CatalogueReaderTest, SafeNames) {
    // Spaces, single dots inside a name and letters beyond ASCII are allowed.
    for (const char* ok : {"demo_song_1", "Coupe", "a.b", "Ünïcode name", "a b"})
        EXPECT_TRUE(CatalogueReader::IsSafeName(ok)) << ok;
    // Two dots in a row are refused even inside a name, as in "a..b", and so are both kinds of
    // slash and control characters, 0x7F included. The list holds std::string because the last
    // name has a zero byte in its middle: without the explicit length 3 it would end after "a" and
    // be a good name.
    for (std::string bad : {std::string(), std::string("."), std::string(".."), std::string("../x"),
                            std::string("a/b"), std::string("a\\b"), std::string("a..b"), std::string("a\tb"),
                            std::string("a\x7f"), std::string("a\0b", 3)})
        EXPECT_FALSE(CatalogueReader::IsSafeName(bad)) << bad;
}

// Each fault refuses the whole archive, and the message says where.
TEST(CatalogueReaderTest, FaultyArchivesAreRefusedWhole) {
    const std::string songs = "{S}\nid=1\ndifficulty=hard\nversion=1\n";
    struct Case {
        const char* what;
        Entries entries;
        const char* message;  // a part of the error
    };
    const Case cases[] = {
        {"missing entry", Without(BaseEntries(), "hat_list"), "hat_list: no such entry"},
        {"missing global key", With(BaseEntries(), "game_params", "levelCoin=1\ncheckpointCoin=1\n"),
         "no \"levelVideoCoinMultiplier\""},
        {"bad number", With(BaseEntries(), "wheel_list", "{W}\nid=one\n"),
         "{W} (line 2): \"id\" is not a whole"},
        {"missing id", With(BaseEntries(), "hat_list", "{H}\nprice=free\n"),
         "hat_list: {H} (line 1): no \"id\""},
        {"repeated name", With(BaseEntries(), "hat_list", "{H}\nid=1\n{H}\nid=2\n"), "\"H\" is used twice"},
        {"repeated id", With(BaseEntries(), "wheel_list", "{A}\nid=1\n{B}\nid=1\n"), "id 1 is used twice"},
        {"line without =", With(BaseEntries(), "song_list", songs + "stray words\n"),
         "(line 5): the line is"},
        {"broken header", With(BaseEntries(), "song_list", songs + "{T} # next\nid=2\n"), "(line 5)"},
        {"unsafe song name", With(BaseEntries(), "song_list", "{../S}\nid=1\ndifficulty=hard\nversion=1\n"),
         "\"../S\" is not a safe file name"},
        {"slash in car name",
         With(BaseEntries(), "car_list",
              "{a/b}\nid=1\nisDefault=1\ndefaultFinish=0\n"
              "defaultWheel=1\n"),
         "\"a/b\" is not a safe"},
        {"backslash in hat name", With(BaseEntries(), "hat_list", "{a\\b}\nid=1\n"), "is not a safe"},
        {"control character", With(BaseEntries(), "wheel_list", "{a\x01}\nid=1\n"), "is not a safe"},
        {"empty name", With(BaseEntries(), "coin_pack_list", "{}\nid=1\ncoinGain=1\n"), "\"\" is not a safe"},
        {"unsafe scene name",
         With(BaseEntries(), "song_list",
              "{S}\nid=1\nsceneName=../../x\ndifficulty=hard\n"
              "version=1\n"),
         "scene name"},
        {"negative price", With(BaseEntries(), "hat_list", "{H}\nid=1\nprice=coin|-5\n"),
         "cannot be negative"},
        {"negative paint price",
         With(BaseEntries(), "game_params",
              "levelCoin=1\ncheckpointCoin=1\n"
              "levelVideoCoinMultiplier=1\n"
              "coinVideoReward=1\npaintPrice=coin|-1\n"),
         "cannot be negative"},
        {"coin price without amount", With(BaseEntries(), "wheel_list", "{W}\nid=1\nprice=coin\n"),
         "needs a whole number"},
        {"no playable difficulty",
         With(BaseEntries(), "song_list", "{S}\nid=1\ndifficulty=extreme\nversion=1\n"),
         "no playable difficulty"},
        {"no difficulty", With(BaseEntries(), "song_list", "{S}\nid=1\nversion=1\n"), "no \"difficulty\""},
        {"no version", With(BaseEntries(), "song_list", "{S}\nid=1\ndifficulty=hard\n"), "no \"version\""},
        {"bad version", With(BaseEntries(), "song_list", "{S}\nid=1\ndifficulty=hard\nversion=1|x\n"),
         "bad number"},
        {"unknown default wheel",
         With(BaseEntries(), "car_list",
              "{C}\nid=1\nisDefault=1\ndefaultFinish=0\n"
              "defaultWheel=9\n"),
         "no wheel of id 9"},
        {"unknown finish",
         With(BaseEntries(), "car_list",
              "{C}\nid=1\nisDefault=1\ndefaultFinish=3\n"
              "defaultWheel=1\n"),
         "no finish type 3"},
        {"no car", With(BaseEntries(), "car_list", "# none yet\n"), "car_list: no car"},
        {"car without isDefault",
         With(BaseEntries(), "car_list", "{C}\nid=1\ndefaultFinish=0\ndefaultWheel=1\n"), "no \"isDefault\""},
        {"coin pack without gain", With(BaseEntries(), "coin_pack_list", "{P}\nid=1\n"), "no \"coinGain\""},
        {"title not UTF-8",
         With(BaseEntries(), "song_list", "{S}\nid=1\nsongName=Bad \xFF\xFE\ndifficulty=hard\nversion=1\n"),
         "song_list: {S} (line 3): the value of \"songName\" is not valid UTF-8"},
        {"key not UTF-8", With(BaseEntries(), "hat_list", "{H}\nid=1\nco\xC0\xAFlor=1\n"),
         "hat_list: {H} (line 3): a key is not valid UTF-8"},
        {"item name not UTF-8", With(BaseEntries(), "wheel_list", "{W\xED\xA0\x80}\nid=1\n"),
         "wheel_list (line 1): an item name is not valid UTF-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new string for each case, so that a message left by the case before cannot satisfy the
        // search.
        std::string error;
        EXPECT_FALSE(Read(c.entries, &error));
        // Refusal alone would prove little: the message shows that the intended fault was met and
        // not some other one.
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

// An entry the reader never looks for is left alone, but one whose name is not even text
// is worth a line: it may be a damaged name of an entry the game needs.
TEST(CatalogueReaderTest, AnEntryWhoseNameIsNotTextIsReported) {
    Entries entries = BaseEntries();
    // Zip stores this name as raw bytes, so it reaches the reader unchanged.
    entries.push_back({"notes\xFF\xFE", "x"});
    // Must exist before the read, to catch what is logged during it.
    engine::LogCapture log;
    std::string error;
    // The odd name does not refuse the archive, unlike bad UTF-8 inside an entry that the reader
    // parses.
    EXPECT_TRUE(Read(entries, &error)) << error;
    EXPECT_TRUE(log.Contains("has a name that is not UTF-8"));
}

TEST(CatalogueReaderTest, OddButValidLinesAreRead) {
    // Covers a byte order mark before the first comment, blank lines, an indented comment, line
    // ends of CR LF, LF and a lone CR (after "hard"), and blanks inside the header's braces and
    // around a key and its value. Only the first = splits a line, and a # begins a comment only at
    // the start of one, so the song name keeps both its second = and its #.
    const std::string songs =
        "\xEF\xBB\xBF# a comment\r\n\r\n   # indented comment\r\n{ S }\r\n  id = 7 \r\n"
        "songName=Tom=Jerry # not a comment\r\nartistName=\r\ndifficulty=hard\rversion=2\n";
    std::string error;
    auto c = Read(With(BaseEntries(), "song_list", songs), &error);
    ASSERT_TRUE(c) << error;
    const SongData* s = c->songs.Find("S");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->id, 7);
    EXPECT_EQ(s->songName, "Tom=Jerry # not a comment");
    EXPECT_EQ(s->artistName, "");
    // Holds only if the lone CR ended the difficulty line: HARD has the number 2, and version=2
    // adds _v2.
    EXPECT_EQ(s->GetLeaderboardPath(BeatmapDifficulty::HARD), "S|2_v2");
    // Entry names are found without regard to case; repeated coin pack ids are allowed.
    auto upper = With(Without(BaseEntries(), "hat_list"), "HAT_LIST", "{H}\nid=1\n");
    // hat_list was taken out first, and an archive without a hat list is refused, so this passes
    // only if HAT_LIST is found.
    EXPECT_TRUE(Read(upper, &error)) << error;
    auto packs = With(BaseEntries(), "coin_pack_list", "{a}\nid=1\ncoinGain=1\n{b}\nid=1\ncoinGain=2\n");
    EXPECT_TRUE(Read(packs, &error)) << error;
}

TEST(CatalogueReaderTest, DefaultColours) {
    struct Case {
        const char* text;
        engine::Color color;
    };
    // Exactly six hex digits are a colour, in either case and with alpha 1: 00ff80 gives 0, 1 and
    // 128/255. A leading #, three or eight digits, a letter beyond F or an empty value gives
    // white, and the archive is still accepted.
    const Case cases[] = {
        {"FF0000", {1, 0, 0, 1}},
        {"00ff80", {0, 1, 128 / 255.0f, 1}},
        {"#FF0000", engine::Color::White()},
        {"FF000080", engine::Color::White()},
        {"F00", engine::Color::White()},
        {"GG0000", engine::Color::White()},
        {"", engine::Color::White()},
    };
    for (const Case& c : cases) {
        std::string cars =
            std::string("{C}\nid=1\nisDefault=1\ndefaultFinish=0\ndefaultWheel=1\ndefaultColor=") + c.text +
            "\n";
        std::string error;
        auto cat = Read(With(BaseEntries(), "car_list", cars), &error);
        ASSERT_TRUE(cat) << error;
        EXPECT_EQ(cat->cars.Find("C")->defaultColor, c.color) << c.text;
    }
}

TEST(CatalogueReaderTest, HostileArchivesAreRefusedWithoutHarm) {
    const std::vector<std::uint8_t> good = Zip(BaseEntries());
    std::string error;
    // The uncut bytes have to read first, or the refusals below could come from some other fault.
    ASSERT_TRUE(CatalogueReader::ReadBytes(good, &error)) << error;
    // Cut short anywhere: never read, never a crash.
    for (size_t n = 0; n < good.size(); n += 7) {
        // Cuts at 0, 7, 14 and so on, always short of the full size. A zip keeps its directory at
        // the end, so losing even the last few bytes damages it.
        std::vector<std::uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_FALSE(CatalogueReader::ReadBytes(cut, &error)) << n;
        EXPECT_FALSE(error.empty());
    }
    // Not an archive; larger than any archive may be; an entry beyond the entry limit;
    // more entries than an archive may hold.
    EXPECT_FALSE(CatalogueReader::ReadBytes(std::vector<std::uint8_t>(1000, 'x'), &error));
    std::vector<std::uint8_t> huge = good;
    // One byte over the limit, with the good archive still in front; the message must name the
    // size as the reason.
    huge.resize(CatalogueReader::MAX_ARCHIVE_BYTES + 1);
    EXPECT_FALSE(CatalogueReader::ReadBytes(huge, &error));
    EXPECT_NE(error.find("larger than"), std::string::npos) << error;
    // The filler is one long comment line, which would otherwise be skipped, so only the size is
    // wrong. The lines before it push the entry past MAX_ENTRY_BYTES. A run of one letter packs to
    // very little, so the archive stays small and it is the unpacked size that counts.
    auto bigEntry = With(BaseEntries(), "song_list",
                         "{S}\nid=1\ndifficulty=hard\nversion=1\n#" +
                             std::string(CatalogueReader::MAX_ENTRY_BYTES, 'x') + "\n");
    EXPECT_FALSE(Read(bigEntry, &error));
    EXPECT_NE(error.find("song_list"), std::string::npos) << error;
    Entries many = BaseEntries();
    // MAX_ENTRIES extras on top of the six base entries make six too many. The names are numbered
    // because libzip refuses to add a second entry of the same name.
    for (std::uint64_t i = 0; i < CatalogueReader::MAX_ENTRIES; ++i)
        many.emplace_back("extra" + std::to_string(i), "");
    EXPECT_FALSE(Read(many, &error));
    // Too many entries gives the general message for an unreadable archive, not one about the
    // count.
    EXPECT_NE(error.find("not a readable archive"), std::string::npos) << error;
}

// The shipped archive, as the build packs it from tools/data/catalogue.
TEST(CatalogueReaderTest, ShippedArchiveIsWellFormed) {
    std::string error;
    auto c = CatalogueReader::ReadFile(DG_DATA_INSTALL, &error);
    ASSERT_TRUE(c) << error;
    // kinds gathers the price types of the whole catalogue, songKinds those of the songs alone.
    std::set<PriceType> kinds, songKinds;
    auto note = [&](const Price& p) { kinds.insert(p.type); };
    note(c->gameParams.paintPrice);
    for (const auto& s : c->songs.List()) {
        note(s->price);
        note(s->price2);
        songKinds.insert({s->price.type, s->price2.type});
        // The reader accepts a song without a scene name, but here each one needs a scene file: an
        // empty name would look for "/Scenes/.json".
        EXPECT_TRUE(std::filesystem::exists(std::string(DG_ASSETS_DIR) + "/Scenes/" + s->sceneName + ".json"))
            << s->name << ": no level scene";
        EXPECT_EQ(s->dataPath.location, DataLocation::LOCAL_STREAMING) << s->name;
        EXPECT_EQ(s->dataPath.path, "Songs/" + s->name);  // the bundles the build makes
        // The song tool writes all six charts into every bundle.
        EXPECT_EQ(s->difficulties,
                  (std::vector<BeatmapDifficulty>{
                      BeatmapDifficulty::EASY, BeatmapDifficulty::NORMAL, BeatmapDifficulty::HARD,
                      BeatmapDifficulty::INSANE, BeatmapDifficulty::EXPERT, BeatmapDifficulty::EXPERT_PLUS}));
    }
    // The size catches a song that is packed but not listed; the loop below catches one that is
    // listed but not packed.
    EXPECT_EQ(c->songs.Size(), testsupport::ShippedSongs().size());
    for (const std::string& name : testsupport::ShippedSongs()) EXPECT_TRUE(c->songs.Find(name)) << name;
    // Every kind of song price, so the selection shows every state of a song's row.
    EXPECT_EQ(songKinds, (std::set<PriceType>{PriceType::EMPTY, PriceType::FREE, PriceType::COIN,
                                              PriceType::CASH, PriceType::VIDEO, PriceType::VIP}));
    // Every car, wheel and hat has its model.
    const std::string models = std::string(DG_ASSETS_DIR) + "/Resources/Models/";
    // The item's name is used as the model's file name, here and for wheels and hats, so renaming
    // an item means renaming its model too.
    for (const auto& car : c->cars.List()) {
        note(car->price);
        EXPECT_TRUE(std::filesystem::exists(models + "Cars/" + car->name + ".json")) << car->name;
    }
    for (const auto& w : c->wheels.List()) {
        note(w->price);
        EXPECT_TRUE(std::filesystem::exists(models + "Wheels/" + w->name + ".json")) << w->name;
    }
    for (const auto& h : c->hats.List()) {
        note(h->price);
        EXPECT_TRUE(std::filesystem::exists(models + "Hats/" + h->name + ".json")) << h->name;
    }
    for (const auto& p : c->coinPacks.List()) note(p->price);
    // A new car save unlocks its default wheel and no hat: every other wheel and every hat
    // must be had for coins or a video, or the garage can never give it.
    auto payable = [](const Price& p) { return p.type == PriceType::COIN || p.type == PriceType::VIDEO; };
    // A default wheel is skipped only for its own car. If two cars had wheels 1 and 2 as defaults,
    // wheel 1 would still have to be payable for the second car, and wheel 2 for the first. So a
    // wheel can be free only when it is the default of every car.
    for (const auto& car : c->cars.List())
        for (const auto& w : c->wheels.List())
            if (!car->defaultWheel || car->defaultWheel->id != w->id) {
                EXPECT_TRUE(payable(w->price)) << w->name << " on " << car->name;
            }
    for (const auto& h : c->hats.List()) EXPECT_TRUE(payable(h->price)) << h->name;
    // A fixed count, to be changed together with the shipped car list.
    EXPECT_EQ(c->cars.Size(), 3u);
    // The songs' prices were all noted in kinds as well, and songKinds had to hold these six types
    // already. What this adds is that no other item brings in a further type.
    EXPECT_EQ(kinds, (std::set<PriceType>{PriceType::EMPTY, PriceType::FREE, PriceType::COIN, PriceType::CASH,
                                          PriceType::VIDEO, PriceType::VIP}));
}

}  // namespace
