// The application object: saved progress in "game.bin", the catalogue hand-over with the
// garage saves, the video settings, and the campaign as the rest of the game sees it.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "services/analytics/TrackingManager.h"
#include "flow/AppRig.h"
#include "flow/CatalogueReader.h"
#include "flow/ProgressFile.h"
#include "flow/Game.h"
#include "shell/binding/Context.h"
#include "shell/orvane/OfflineData.h"
#include "support/LocalRecord.h"

#include <limits>

namespace {

using apptest::AppRig;
using cataloguetest::ReadBytes;
using cataloguetest::WriteBytes;

// Drives the application object through whole operations and checks what is left behind, such as
// the bytes of game.bin, the stored key-value data, the "game" node and the log. The progress
// tests write a file byte by byte, have the application load or save, and compare the result with
// ProgressFile::Write, so they depend on the exact layout. Catalogue tests hand over
// BaseCatalogue(), which also makes the application read the garage saves; anything a test stores
// for them must be there before SetCatalogue. Level tests need GenerateLevelList before SaveLevel,
// because saving without a list does nothing.
struct Le {
    std::vector<uint8_t> b;
    // Appends the low sizeof(T) bytes of the value, lowest first, whatever the byte order of the
    // machine: uint16_t 2 becomes 02 00. The type named in the call fixes the field width, so a
    // wrong one shifts every field after it.
    template <class T>
    Le& Put(T v) {
        for (size_t i = 0; i < sizeof(T); ++i)
            b.push_back(static_cast<uint8_t>(static_cast<uint64_t>(v) >> (8 * i)));
        return *this;
    }
    // Adds 16 bytes, the low half before the high one. The name must be one GetHash gives a value
    // for, since the result is dereferenced unchecked.
    Le& Hash(const char* name) {
        LevelHash h = *Campaign::GetHash(name);
        return Put<uint64_t>(h.low).Put<uint64_t>(h.high);
    }
};

// Builds the expected set; the order of the names and repeats among them make no difference to a
// comparison.
std::set<LevelHash> Hashes(std::initializer_list<const char*> names) {
    std::set<LevelHash> out;
    for (const char* n : names) out.insert(*Campaign::GetHash(n));
    return out;
}

// Returns the file byte for byte, so a comparison with it also covers whitespace and line ends.
std::string Fixture(const std::string& name) {
    auto b = ReadBytes(std::string(DG_TEST_FIXTURES) + "/appdata/" + name);
    return std::string(b.begin(), b.end());
}

// When the archive does not read, the failure is recorded with the reader's message and an empty
// catalogue is returned, so the caller never dereferences a missing result.
Catalogue BaseCatalogue() {
    std::string error;
    auto c = CatalogueReader::ReadBytes(cataloguetest::Zip(cataloguetest::BaseEntries()), &error);
    EXPECT_TRUE(c) << error;
    return c ? std::move(*c) : Catalogue();
}

using GameApplicationTest = AppRig;

TEST_F(GameApplicationTest, AnOldProgressFileIsReadAndWrittenAgainAsVersion4) {
    // Version 0 is written as the bare two-byte version, while 1 and 2 carry a count and that many
    // hashes. Loading alone must bring each of them to the current format, with no save asked for.
    for (uint16_t version : {0, 1, 2}) {
        Le old;
        old.Put<uint16_t>(version);
        if (version > 0) old.Put<uint16_t>(2).Hash("A").Hash("B");
        WriteBytes(DataFile("game.bin"), old.b);
        app->LoadData();
        const auto levels = version > 0 ? Hashes({"A", "B"}) : std::set<LevelHash>();
        EXPECT_EQ(app->GetSavedLevelHashes(), levels) << version;
        EXPECT_EQ(ReadBytes(DataFile("game.bin")), ProgressFile::Write(levels)) << version;
    }
    // A version-3 file without items has nothing only it holds.
    Le v3;
    // 26 bytes: version 2, level count 2, one hash 16, the 32-bit field 4, item count 2. With the
    // item count at 0 the file may be converted.
    v3.Put<uint16_t>(3).Put<uint16_t>(1).Hash("A").Put<int32_t>(0).Put<uint16_t>(0);
    WriteBytes(DataFile("game.bin"), v3.b);
    app->LoadData();
    // The load before this one left A and B in memory. Only A may be written now, so LoadData has
    // to replace the set rather than add to it.
    EXPECT_EQ(ReadBytes(DataFile("game.bin")), ProgressFile::Write(Hashes({"A"})));
}

// The owned items of a version-3 file live nowhere else until the player's record takes
// them: the file keeps its version, and completing a level keeps them too.
TEST_F(GameApplicationTest, AnOldProgressFileWithOwnedItemsKeepsThem) {
    Le v3;
    // Two levels and two items, each list behind its own 16-bit count, with the 32-bit field
    // between the lists.
    v3.Put<uint16_t>(3).Put<uint16_t>(2).Hash("A").Hash("B").Put<int32_t>(0).Put<uint16_t>(2).Hash("Buggy").Hash(
        "Crown");
    WriteBytes(DataFile("game.bin"), v3.b);
    engine::LogCapture log;
    // Goes through Init instead of LoadData, so this also shows that starting the application
    // reads the progress file.
    app->Init();
    EXPECT_EQ(app->GetSavedLevelHashes(), Hashes({"A", "B"}));
    ASSERT_TRUE(app->GetSavedItemHashes());
    EXPECT_EQ(*app->GetSavedItemHashes(), Hashes({"Buggy", "Crown"}));
    // Loading must not touch the file here: the conversion used in the test above would drop the
    // two items.
    EXPECT_EQ(ReadBytes(DataFile("game.bin")), v3.b);
    EXPECT_TRUE(log.Contains("2 owned items"));

    app->GenerateLevelList({"A", "B", "C"});
    app->SaveLevel("C");
    // Reads the file back, so the checks below see what SaveLevel wrote and not what was still in
    // memory.
    app->LoadData();
    EXPECT_EQ(app->GetSavedLevelHashes(), Hashes({"A", "B", "C"}));
    ASSERT_TRUE(app->GetSavedItemHashes());
    EXPECT_EQ(*app->GetSavedItemHashes(), Hashes({"Buggy", "Crown"}));
}

// The count promises three hashes but only part of two is there. What was read before the break
// counts, and the file is not rewritten from that partial result.
TEST_F(GameApplicationTest, ADamagedProgressFileKeepsWhatCouldBeRead) {
    Le cut;
    cut.Put<uint16_t>(4).Put<uint16_t>(3).Hash("A").Hash("B");
    // 4 + 2 * 16 = 36 bytes become 33. A is whole in bytes 4 to 19, B has 13 of its 16 bytes and
    // is dropped.
    cut.b.resize(cut.b.size() - 3);
    WriteBytes(DataFile("game.bin"), cut.b);
    engine::LogCapture log;
    app->LoadData();
    EXPECT_EQ(app->GetSavedLevelHashes(), Hashes({"A"}));
    EXPECT_TRUE(log.Contains("[Exception Catched]"));
    EXPECT_EQ(ReadBytes(DataFile("game.bin")), cut.b);  // version 4: left until the next save
    // A missing file means nothing completed.
    std::filesystem::remove(DataFile("game.bin"));
    // The set still holds A from the damaged file, so a missing file has to clear it.
    app->LoadData();
    EXPECT_TRUE(app->GetSavedLevelHashes().empty());
}

TEST_F(GameApplicationTest, CompletingALevelWritesTheFileAndAFailedWriteKeepsTheOldOne) {
    app->GenerateLevelList({"A", "B", "C"});
    app->BeginLevel();
    // Without a name SaveLevel takes the level at the cursor, here A; NextLevel below then moves
    // on to B.
    app->SaveLevel();
    const std::vector<uint8_t> one = ReadBytes(DataFile("game.bin"));
    EXPECT_EQ(one, ProgressFile::Write(Hashes({"A"})));
    app->NextLevel();
    {
        // The limit is exactly the size of the one-record file, so that file fits and a second
        // record does not. It holds for this block only; the SaveData after it must be able to
        // write.
        apptest::FileSizeLimit full(one.size());
        engine::LogCapture log;
        app->SaveLevel();  // two records no longer fit
        EXPECT_TRUE(log.Contains("[Exception Catched]cannot write game.bin"));
    }
    // The old file has to survive byte for byte, so a save may not cut it short before the new
    // content is known to fit.
    EXPECT_EQ(ReadBytes(DataFile("game.bin")), one);
    // B stayed in memory although its write failed. A later save therefore brings it to disk
    // without the level being played again.
    EXPECT_TRUE(app->SaveData());
    EXPECT_EQ(ReadBytes(DataFile("game.bin")), ProgressFile::Write(Hashes({"A", "B"})));
    app->LoadData();
    EXPECT_EQ(app->GetSavedLevelHashes(), Hashes({"A", "B"}));
}

// A song picked outside the campaign list: nothing of the campaign moves, a retry reloads
// that song, and the analytics name it, not the campaign level at the cursor.
TEST_F(GameApplicationTest, ASoloSongOutsideTheListLeavesTheCampaignAlone) {
    Game* game = engine::Object::Create("Game")->AddComponent<Game>();
    app->GenerateLevelList({"A", "B"});
    app->BeginLevel();
    app->SetSoloLevel("Bonus");
    app->SetActiveDifficulty(BeatmapDifficulty::HARD);
    EXPECT_EQ(app->GetLevelName(), "Bonus");
    game->InitLevel(nullptr, false);
    const auto& queue = Orvane::SDK::TrackingManager::Instance()->GetQueue();
    ASSERT_FALSE(queue.empty());
    // The number is the place in the campaign list counted from 1, and a song outside the list
    // gets 0.
    EXPECT_EQ(queue.back().eventName, "level_attempts_0");
    EXPECT_EQ(queue.back().value, "Bonus|hard");
    app->SaveLevel();
    EXPECT_FALSE(std::filesystem::exists(DataFile("game.bin")));
    EXPECT_FALSE(app->PlayedLevel(0));
    // Leaving the solo song uses up this call: the cursor does not move, so the name is A and not
    // B.
    EXPECT_TRUE(app->NextLevel());
    EXPECT_EQ(app->GetLevelName(), "A");  // the campaign goes on where it was
}

TEST_F(GameApplicationTest, PushRegistrationBecomesDueOnceAtTheThreshold) {
    app->PushNotificationMinLevel = 2;
    app->GenerateLevelList({"A", "B", "C"});
    app->BeginLevel();
    // The cursor goes to 1, still below the threshold of 2; the next call takes it to 2.
    app->NextLevel();
    EXPECT_FALSE(app->HasRegisteredPN());
    app->NextLevel();
    EXPECT_TRUE(app->HasRegisteredPN());
    // A list that starts with completed levels counts them.
    world.reset();
    // The old world is already gone at this point. Assigning alone would build the new world while
    // the old one still existed.
    world = std::make_unique<engine::World>(std::make_unique<engine::ManualClock>(0.01));
    // The previous pointer belonged to the old world, so app has to be set again before use.
    app = GameApplication::Create();
    app->PushNotificationMinLevel = 2;
    app->SaveLevel("x");  // no list yet: nothing
    app->GenerateLevelList({"A", "B", "C"});
    app->SaveLevel("A");
    app->SaveLevel("B");
    // The first list was built with nothing completed; building it again after A and B were saved
    // lets it count those two.
    app->GenerateLevelList({"A", "B", "C"});
    app->BeginLevel();
    app->SetSoloLevel("A");
    app->NextLevel();  // cursor stays, 0 + 2 completed
    EXPECT_TRUE(app->HasRegisteredPN());
}

TEST_F(GameApplicationTest, WaitForLevelDataEndsInTheFrameTheListArrives) {
    engine::RoutineHandle h = app->StartRoutine(app->WaitForLevelData());
    // Two frames without a list show that the routine keeps waiting and does not end after a
    // single look.
    world->Tick();
    world->Tick();
    EXPECT_TRUE(h.IsRunning());
    app->GenerateLevelList({"A"});
    world->Tick();
    EXPECT_FALSE(h.IsRunning());
    engine::RoutineHandle again = app->StartRoutine(app->WaitForLevelData());
    // No Tick has run since the start, so StartRoutine itself must carry the routine to its first
    // check.
    EXPECT_FALSE(again.IsRunning());  // checked at once
}

TEST_F(GameApplicationTest, TheCatalogueBringsGarageSavesAndCarOrder) {
    CarSave stored;
    stored.color = 0x123456;
    stored.finishType = 2;
    stored.wheel = 2;
    stored.unlockedWheels = {1, 2};
    stored.hat = 1;
    stored.unlockedHats = {1};
    // The key is "car_save_" followed by the car's name. It has to be stored first, because
    // SetCatalogue is what reads the saves.
    Orvane::OfflineData::SetString("car_save_Buggy", stored.ToJson());
    engine::LogCapture log;
    app->SetCatalogue(BaseCatalogue());
    EXPECT_EQ(app->GetCarNameList(), (std::vector<std::string>{"Coupe", "Buggy"}));
    // Buggy is second in the list, so the default cannot simply be the first car.
    EXPECT_EQ(app->GetDefaultCarData()->name, "Buggy");  // the one marked default
    ASSERT_NE(app->GetCarSave("Buggy"), nullptr);
    EXPECT_EQ(app->GetCarSave("Buggy")->ToJson(), stored.ToJson());
    const CarSave* coupe = app->GetCarSave("Coupe");  // made from the catalogue, not written
    ASSERT_NE(coupe, nullptr);
    EXPECT_EQ(coupe->color, 0xFF8000);
    EXPECT_EQ(coupe->finishType, 1);
    EXPECT_EQ(coupe->wheel, 1);
    EXPECT_EQ(coupe->unlockedWheels, std::vector<int>{1});
    EXPECT_EQ(coupe->hat, -1);
    EXPECT_FALSE(Orvane::OfflineData::ContainsKey("car_save_Coupe"));
    EXPECT_EQ(app->GetCarSave("Nope"), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);

    // A damaged save falls back to the defaults, with a line; the next write replaces it.
    Orvane::OfflineData::SetString("car_save_Coupe", "{\"color\":\"red\"}");
    // A second hand-over reads the saves again, so the damaged text meets a Coupe that already has
    // a good save in memory. The text is valid JSON; only the type of the colour is wrong.
    app->SetCatalogue(BaseCatalogue());
    EXPECT_EQ(app->GetCarSave("Coupe")->color, 0xFF8000);
    EXPECT_TRUE(log.Contains("garage save of Coupe"));
    app->SaveCar("Coupe", stored);
    EXPECT_EQ(Orvane::OfflineData::GetString("car_save_Coupe"), stored.ToJson());
    // SaveCar has to update the copy in memory along with the stored text; no reload happens in
    // between.
    EXPECT_EQ(app->GetCarSave("Coupe")->color, 0x123456);
}

TEST_F(GameApplicationTest, FilterDropsUnknownAndVipSongs) {
    Catalogue c = BaseCatalogue();
    SongData vip;
    vip.id = 9;
    vip.name = "Vip";
    // Vip is in the catalogue, unlike Unknown, so its price type is what drops it.
    vip.price.type = PriceType::VIP;
    vip.difficulties = {BeatmapDifficulty::HARD};
    ASSERT_TRUE(c.songs.Add(vip, nullptr));
    app->SetCatalogue(std::move(c));
    app->GenerateLevelList({"Alpha", "Vip", "Unknown", "Beta"});
    app->FilterUnplayedLevel();
    // The indices point into the list as it was given: Alpha is 0 and Beta 3, not 1, after the two
    // between them are dropped.
    EXPECT_EQ(app->GetCampaign().GetLevelIndices(), (std::vector<int>{0, 3}));
    EXPECT_TRUE(app->HasUnplayedLevel());
    // The number is a song id. Place 2 in the level list is Unknown, and place 2 in the catalogue
    // is Vip.
    EXPECT_EQ(app->GetSongData(2)->name, "Beta");
    EXPECT_EQ(app->GetWheelData("Offroad")->id, 2);
    EXPECT_EQ(app->GetHatData(2)->name, "Crown");
    EXPECT_EQ(app->GetCoinPackData("small")->coinGain, 100);
    EXPECT_EQ(app->GetGameParams().checkpointCoin, 5);
}

TEST_F(GameApplicationTest, InitSetsTheSixtyFrameTarget) {
    // Starts from another value, so a 60 left by an earlier test cannot pass for the work of Init.
    engine::Time::SetTargetFrameRate(0);
    app->Init();
    EXPECT_EQ(engine::Time::targetFrameRate(), 60);
}

// The interface reads the coin rules and the balance from the "game" node.
TEST_F(GameApplicationTest, TheGameNodeCarriesTheCoinRulesAndTheBalance) {
    testsupport::BindLocalRecord();
    app->Init();
    app->SetCatalogue(BaseCatalogue());
    // A missing key or a value that is no integer gives -12345, which shows up in the failure
    // message instead of a null pointer being read. The object is kept in a local because the
    // pointer may lead into it.
    auto read = [](const char* key) {
        const ContextObject value = Context::Root->GetData(std::string("game.") + key);
        const int* v = value.AsInt();
        return v ? *v : -12345;
    };
    EXPECT_EQ(read("levelCoin"), 50);
    EXPECT_EQ(read("checkpointCoin"), 5);
    EXPECT_EQ(read("levelVideoCoinMultiplier"), 3);
    EXPECT_EQ(read("coinVideoReward"), 100);
    EXPECT_EQ(read("coin"), 0);
    app->AddCoin(70, false);
    // No frame runs after AddCoin, so the node must follow the balance at once.
    EXPECT_EQ(read("coin"), 70);
}

TEST_F(GameApplicationTest, CoinSumsSaturateInsteadOfWrapping) {
    constexpr int kMax = std::numeric_limits<int>::max();
    struct Case {
        int start, add, expected;
    } cases[] = {
        {10, 5, 15},
        {10, -30, 0},             // never below nothing
        {kMax - 1, 10, kMax},     // a reward past the top stops there
        {kMax, kMax, kMax},
        {5, std::numeric_limits<int>::min(), 0},
    };
    testsupport::BindLocalRecord();
    for (const Case& c : cases) {
        // Empties the balance whatever the last case left. The extra -1 relies on the floor at 0,
        // and the sum cannot overflow: for a balance of 2147483647 it is -2147483648, which still
        // fits.
        app->AddCoin(-app->GetCoinAmount() - 1, false);
        ASSERT_EQ(app->GetCoinAmount(), 0);
        app->AddCoin(c.start, false);
        app->AddCoin(c.add, false);
        EXPECT_EQ(app->GetCoinAmount(), c.expected) << c.start << " + " << c.add;
    }
}

TEST_F(GameApplicationTest, GarageSaveJsonKeepsItsKeyOrder) {
    const std::string golden = Fixture("car_save.json");
    CarSave s;
    s.color = 16711680;
    s.finishType = 1;
    s.unlockedWheels = {2, 5};
    s.wheel = 5;
    s.hat = -1;
    // Compares text, not values, so key order and spacing are part of the stored format.
    EXPECT_EQ(s.ToJson(), golden);
    auto back = CarSave::FromJson(golden);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->ToJson(), golden);
    // Keys in any order and unknown keys read; absent keys keep the defaults.
    auto loose = CarSave::FromJson("{\"hat\":3,\"extra\":1,\"color\":7}");
    ASSERT_TRUE(loose);
    EXPECT_EQ(loose->hat, 3);
    EXPECT_EQ(loose->color, 7);
    EXPECT_TRUE(loose->unlockedWheels.empty());
    // One bad value refuses the whole save instead of falling back for that key. The list covers
    // an array in place of an object, an unclosed object, a fraction, a string among the numbers,
    // a number beyond 32 bits and null.
    for (const char* bad : {"", "[]", "{", "{\"color\":1.5}", "{\"unlockedWheels\":[1,\"x\"]}",
                            "{\"wheel\":99999999999}", "{\"hat\":null}"})
        EXPECT_FALSE(CarSave::FromJson(bad)) << bad;
}

TEST_F(GameApplicationTest, ColourPacking) {
    struct Case {
        engine::Color color;
        int value;
    };
    // Each channel is clamped, scaled to 255 and rounded with ties to even, red in the top byte.
    // Rounding halves up would turn the last case into 2, 3, 1 instead of 2, 2, 0. Alpha has no
    // place in the number.
    const Case cases[] = {
        {{1, 0.5f, 0, 1}, 0xFF8000},  // 127.5 rounds to the even 128
        {{0, 0, 0, 0}, 0},
        {{2, -1, 1, 1}, 0xFF00FF},  // clamped
        {{1.5f / 255, 2.5f / 255, 0.5f / 255, 1}, 0x020200},
    };
    for (const Case& c : cases) EXPECT_EQ(GameApplication::GetValueFromColor(c.color), c.value);
    // The way back gives 128/255 and not the 0.5 that went in, and alpha comes out as 1.
    EXPECT_EQ(GameApplication::GetColorFromValue(0xFF8000), engine::Color(1, 128 / 255.0f, 0, 1));
}

TEST_F(GameApplicationTest, VideoSettingsAreAnEmptyObject) {
    app->SaveVideoSettings();
    EXPECT_EQ(Orvane::OfflineData::GetString("VIDEO_SETTINGS"), "{}");
    engine::LogCapture log;
    // Loads the good text under the same capture, so the single error counted below must come from
    // the damaged one.
    app->LoadVideoSettings();
    Orvane::OfflineData::SetString("VIDEO_SETTINGS", "not json");
    app->LoadVideoSettings();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
}

TEST_F(GameApplicationTest, DifficultyTextsAndScenes) {
    using D = BeatmapDifficulty;
    // The words are matched exactly, with case.
    const std::pair<const char*, D> words[] = {{"easy", D::EASY},           {"normal", D::NORMAL},
                                               {"hard", D::HARD},           {"insane", D::INSANE},
                                               {"expert", D::EXPERT},       {"expert+", D::EXPERT_PLUS},
                                               {"expert_plus", D::UNKNOWN}, {"Easy", D::UNKNOWN}};
    for (auto [w, d] : words) EXPECT_EQ(GameApplication::LookupBeatmapDifficulty(w), d) << w;
    // The two lookups are not inverses: "expert+" is what is read, "expert_plus" is what is
    // written, and the latter does not read back.
    EXPECT_EQ(GameApplication::LookupBeatmapDifficultyString(D::EXPERT_PLUS), "expert_plus");
    EXPECT_EQ(GameApplication::LookupBeatmapDifficultyString(D::COUNT), "");
    EXPECT_EQ(app->GetActiveDifficultyString(), "normal");
    EXPECT_TRUE(app->HasScene("Smoke"));
    EXPECT_FALSE(app->HasScene("Boot"));
    EXPECT_FALSE(app->HasScene("Nowhere"));
}

}  // namespace
