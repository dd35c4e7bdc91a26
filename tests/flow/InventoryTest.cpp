// What the player has, through the application object: coins, owned songs and cars and the
// active car in the player's record, the older game's items carried into it, and the garage
// saves' changes.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "flow/AppRig.h"
#include "flow/CatalogueReader.h"
#include "flow/ProgressFile.h"
#include "services/accounts/AccountRequest.h"
#include "services/accounts/UserData.h"
#include "shell/binding/Context.h"
#include "shell/orvane/OfflineData.h"
#include "support/LocalRecord.h"

namespace {

using apptest::AppRig;
using cataloguetest::ReadBytes;
using cataloguetest::WriteBytes;
using Orvane::OfflineData;
using Orvane::Accounts::UserData;

// Cars of every price: Coupe free, Buggy cash (the default), Racer coins, Limo VIP, and
// Truck with an id in the second bitmap element.
Catalogue ShopCatalogue() {
    // Ids and positions differ on purpose: Racer has id 3 but sits at index 2, and Truck is fifth
    // with id 60. Tests that use ids and tests that use order both rely on this list, so adding or
    // moving a car changes what they expect.
    auto entries = cataloguetest::With(
        cataloguetest::BaseEntries(), "car_list",
        "{Coupe}\nid=1\nisDefault=0\nprice=free\ndefaultColor=FF8000\ndefaultFinish=1\ndefaultWheel=1\n"
        "{Buggy}\nid=2\nisDefault=1\nprice=cash|1.99\ndefaultFinish=2\ndefaultWheel=2\n"
        "{Racer}\nid=3\nisDefault=0\nprice=coin|500\ndefaultFinish=0\ndefaultWheel=1\n"
        "{Limo}\nid=4\nisDefault=0\nprice=vip\ndefaultFinish=0\ndefaultWheel=1\n"
        "{Truck}\nid=60\nisDefault=0\nprice=coin|100\ndefaultFinish=0\ndefaultWheel=1\n");
    // Starts from the entries that already hold the car list, so both lists end up in one archive.
    // Beta and Gamma cost the same coins; only Beta's second price, VIP, tells them apart in the
    // ownership test.
    entries =
        cataloguetest::With(entries, "song_list",
                            "{Alpha}\nid=1\ndataPathAndroid=local_streaming|Songs/alpha\nprice=free\n"
                            "difficulty=easy\nversion=1\n"
                            "{Beta}\nid=2\ndataPathAndroid=local_streaming|Songs/beta\nprice=coin|300\n"
                            "price2=vip\ndifficulty=easy\nversion=1\n"
                            "{Gamma}\nid=3\ndataPathAndroid=local_streaming|Songs/gamma\nprice=coin|300\n"
                            "difficulty=easy\nversion=1\n");
    std::string error;
    auto c = CatalogueReader::ReadBytes(cataloguetest::Zip(entries), &error);
    EXPECT_TRUE(c) << error;
    // EXPECT_TRUE does not stop the function, so a failed read still gets here and must not be
    // dereferenced; an empty catalogue is returned and the test goes on to fail.
    return c ? std::move(*c) : Catalogue();
}

// No player record is bound during set-up. A test that needs one calls Record() itself, which lets
// other tests look at the same calls before a record exists.
class InventoryTest : public AppRig {
protected:
    void SetUp() override {
        AppRig::SetUp();
        app->Init();
        app->SetCatalogue(ShopCatalogue());
    }
    // Binding picks up whatever is stored under "user_data" at that moment, so a test that wants a
    // certain starting record writes or clears that key before this call. The reference is to the
    // application's own record, so changing a field through it bypasses the checks of the app's
    // setters.
    UserData& Record() {
        testsupport::BindLocalRecord();
        return *app->GetUserData();
    }
    // The record as saved on the device.
    static UserData Saved() {
        // With nothing readable stored this gives a default record: no coins, version 0 and active
        // car -1. A zero balance therefore does not prove that a save happened; the version does.
        return UserData::FromJson(OfflineData::GetString("user_data")).value_or(UserData());
    }
    // Gives -1 when the published value is not an int. A balance stops at 0, so -1 cannot be
    // mistaken for a real one.
    static int PublishedCoin() {
        const ContextObject value = Context::Root->GetData("game.coin");
        const int* v = value.AsInt();
        return v ? *v : -1;
    }
};

TEST_F(InventoryTest, WithoutARecordNothingChangesAndTheDefaultCarDrives) {
    EXPECT_EQ(app->GetUserData(), nullptr);
    app->AddCoin(50, true);
    EXPECT_EQ(app->GetCoinAmount(), 0);
    app->SaveSong(3, true);
    app->SaveCar(3, true);
    EXPECT_FALSE(app->HasSong(3));
    EXPECT_FALSE(app->HasCar(3));
    // Car 1 is in the catalogue and free, so the refusal comes from the absent record and not from
    // an unknown id.
    EXPECT_FALSE(app->SetActiveCar(1, true));
    ASSERT_NE(app->GetActiveCarData(), nullptr);
    EXPECT_EQ(app->GetActiveCarData()->name, "Buggy");
    EXPECT_FALSE(OfflineData::ContainsKey("user_data"));
}

TEST_F(InventoryTest, CoinsGoThroughTheRecordAndSaveOnlyWhenAsked) {
    Record();
    EXPECT_EQ(app->GetCoinAmount(), 0);
    app->AddCoin(70, false);
    EXPECT_EQ(app->GetCoinAmount(), 70);
    EXPECT_EQ(PublishedCoin(), 70);
    EXPECT_EQ(Saved().coin, 0) << "not saved without saveToDisk";
    // 70 - 100 would be -30, and the balance stops at 0. The saved coins read 0 both before and
    // after this call, so the version going from 0 to 1 is what shows that the record was written.
    app->AddCoin(-100, true);
    EXPECT_EQ(app->GetCoinAmount(), 0) << "spending past the balance leaves 0";
    EXPECT_EQ(Saved().coin, 0);
    EXPECT_EQ(Saved().version, 1);
    app->AddCoin(25, true);
    EXPECT_EQ(Saved().coin, 25);
    EXPECT_EQ(Saved().version, 2);
    // Nothing to add: neither published nor marked.
    Context::Root->SetData("game.coin", ContextObject(-7));
    // -7 is a marker no balance can equal. Had this call published, the marker would have been
    // replaced by 25, and had it saved, the version would have moved on from 2.
    app->AddCoin(0, true);
    EXPECT_EQ(PublishedCoin(), -7);
    EXPECT_EQ(Saved().version, 2);
}

// Checkpoint coins are added without saving; a game sent to the background or quit keeps them.
TEST_F(InventoryTest, UnsavedChangesAreSavedWhenTheGameLeavesTheScreenOrQuits) {
    Record();
    app->OnApplicationPause(true);
    EXPECT_EQ(Saved().version, 0) << "nothing unsaved: nothing written";
    app->AddCoin(5, false);
    app->OnApplicationPause(false);
    EXPECT_EQ(Saved().coin, 0) << "coming back saves nothing";
    app->OnApplicationPause(true);
    EXPECT_EQ(Saved().coin, 5);
    EXPECT_FALSE(app->HasUnsavedUserData());
    const int version = Saved().version;
    // The pause above has already written the 5 coins, so quitting finds nothing unsaved and the
    // version must stay as it was.
    app->OnApplicationQuit();
    EXPECT_EQ(Saved().version, version) << "saved once";
    app->AddCoin(5, false);
    app->SaveSong(3, false);
    // One save carries both kinds of change: 5 saved coins plus 5 new ones make 10, and song 3
    // goes out with them.
    app->OnApplicationQuit();
    EXPECT_EQ(Saved().coin, 10);
    EXPECT_TRUE(Saved().HasSong(3));
    app->AddCoin(1, false);
    app->AddCoin(1, true);
    EXPECT_FALSE(app->HasUnsavedUserData()) << "a save takes the earlier changes with it";
}

// The device's best score per song and difficulty, under "scores/" + the leaderboard path.
TEST_F(InventoryTest, BestScoresAreKeptPerSongAndDifficulty) {
    const SongData& alpha = *app->GetSongData("Alpha");
    EXPECT_EQ(app->GetHighScore(alpha, BeatmapDifficulty::EASY), 0);
    app->UpdateLocalScore(alpha, BeatmapDifficulty::EASY, 700);
    app->UpdateLocalScore(alpha, BeatmapDifficulty::EASY, 400);
    EXPECT_EQ(app->GetHighScore(alpha, BeatmapDifficulty::EASY), 700) << "a lower score keeps the best";
    // The key is built from the song's name and the difficulty's number, here 0 for EASY. Scores
    // live beside the record and not in it, which is why this part runs before one is bound.
    EXPECT_EQ(OfflineData::GetInt("scores/Alpha|0"), 700);
    EXPECT_EQ(app->GetHighScore(alpha, BeatmapDifficulty::HARD), 0) << "per difficulty";
    // Bound first so that the failed upload below comes from the player being a guest and not from
    // having no record.
    Record();
    auto upload = app->UpdateRemoteScore(alpha, BeatmapDifficulty::EASY, 900);
    EXPECT_TRUE(upload->IsDone()) << "no upload for a guest: it ends at once";
    EXPECT_TRUE(upload->HasError());
}

TEST_F(InventoryTest, OwnershipIsTheRecordsOrThePrices) {
    Record();
    app->SaveSong(3, false);
    app->SaveCar(60, true);
    EXPECT_TRUE(app->HasCar(60));
    // Read back from the stored JSON, which shows that an id beyond the first bitmap element
    // survives writing and parsing.
    EXPECT_TRUE(Saved().HasCar(60));
    struct SongCase {
        const char* name;
        bool owned;
    };
    // Only song 3, Gamma, was saved. Beta counts as owned through its VIP second price, while
    // Alpha shows that a free price alone does not make a song owned.
    for (const SongCase& c : {SongCase{"Alpha", false}, SongCase{"Beta", true}, SongCase{"Gamma", true}})
        EXPECT_EQ(app->OwnsSong(*app->GetSongData(c.name)), c.owned) << c.name;
    struct CarCase {
        const char* name;
        bool owned;
    };
    // Truck is owned through the record, Buggy through its cash price and Limo through VIP. Racer,
    // priced in coins and never saved, and the free Coupe are not.
    for (const CarCase& c : {CarCase{"Coupe", false}, CarCase{"Buggy", true}, CarCase{"Racer", false},
                             CarCase{"Limo", true}, CarCase{"Truck", true}})
        EXPECT_EQ(app->OwnsCar(*app->GetCarData(c.name)), c.owned) << c.name;
}

TEST_F(InventoryTest, OnlyAnOwnedCatalogueCarBecomesActive) {
    UserData& r = Record();
    // Left unsaved, so the stored record keeps its default active car, -1, until the first
    // accepted change writes it.
    app->SaveCar(3, false);
    struct Case {
        int id;
        bool changed;
        int activeAfter;
    };
    // The rows share one record and run in order: each starts with the active car the row above
    // left. The second row for car 3 is refused only because the first made it active.
    const Case cases[] = {
        {99, false, -1},  // not a catalogue car
        {60, false, -1},  // not owned, priced in coins
        {3, true, 3},     // owned through the record
        {3, false, 3},    // already active
        {4, true, 4},     // VIP: every VIP player may drive it
        {2, true, 2},     // cash
    };
    for (const Case& c : cases) {
        EXPECT_EQ(app->SetActiveCar(c.id, true), c.changed) << c.id;
        EXPECT_EQ(r.activeCar, c.activeAfter) << c.id;
        EXPECT_EQ(Saved().activeCar, c.activeAfter) << c.id;
    }
}

TEST_F(InventoryTest, AnActiveCarOutsideTheCatalogueFallsBackWithoutSaving) {
    UserData& r = Record();
    // Set directly on the record, because SetActiveCar refuses an id the catalogue lacks.
    // UploadData then stores it, giving the later checks a saved 42 to compare with.
    r.activeCar = 42;
    app->UploadData();
    ASSERT_NE(app->GetActiveCarData(), nullptr);
    EXPECT_EQ(app->GetActiveCarData()->name, "Buggy");
    EXPECT_EQ(r.activeCar, 42) << "kept, in case a later catalogue brings the car back";
    EXPECT_EQ(Saved().activeCar, 42);
    r.activeCar = -1;
    // This getter can change the record: an active car of -1 is replaced in memory by the default
    // car's id, 2, whereas the unknown id 42 was left alone.
    EXPECT_EQ(app->GetActiveCarData()->name, "Buggy");
    EXPECT_EQ(r.activeCar, 2) << "none becomes the default car";
    EXPECT_EQ(Saved().activeCar, 42) << "not saved";
    r.activeCar = 3;
    // Racer is not owned here, yet it is returned: the lookup checks that the active car is in the
    // catalogue, not that the player has it.
    EXPECT_EQ(app->GetActiveCarData()->name, "Racer");
}

TEST_F(InventoryTest, SetupPublishesTheBalanceAndPicksTheDefaultCar) {
    // Must be stored before Record(), which loads it. The balance is under "c", and no active car
    // is given, so setup has to choose the default, id 2.
    OfflineData::SetString("user_data", R"({"v":3,"c":440})");
    UserData& r = Record();
    app->SetupUserData();
    EXPECT_EQ(PublishedCoin(), 440);
    EXPECT_EQ(r.activeCar, 2);
}

// Older games kept the active car under "shop_active_car" and owned items in a version-3
// progress file; the first start of play carries both into the record.
TEST_F(InventoryTest, FixSaveCarriesAnOlderGamesItemsIntoTheRecord) {
    struct Case {
        const char* name;
        const char* oldCar;  // nullptr: no key
        int activeBefore;
        int activeAfter;
        std::vector<int> owned;
        std::vector<int> notOwned;
    };
    // The car that ends up active is also added to the owned ones, even when it was active before
    // without being owned (60) or is the default, priced in cash (2). The VIP car stays active
    // without being added.
    const Case cases[] = {
        {"old active car", "Racer", -1, 3, {3}, {60}},
        {"unknown old car", "Nope", 60, 60, {60}, {3}},
        {"empty old car", "", -1, 2, {2}, {3}},
        {"no old car, none active", nullptr, -1, 2, {2}, {3}},
        {"VIP active car is not added", nullptr, 4, 4, {}, {4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Storage outlives each round of the loop. Without this, Record() would load the cars
        // gained in an earlier case, and car 3 from the first row would break the second.
        OfflineData::ClearKey("user_data");
        if (c.oldCar)
            OfflineData::SetString("shop_active_car", c.oldCar);
        else
            OfflineData::ClearKey("shop_active_car");
        UserData& r = Record();
        r.activeCar = c.activeBefore;
        app->FixSave();
        // The old key goes even when its name matches no car, so a later start does not carry it
        // over again.
        EXPECT_FALSE(OfflineData::ContainsKey("shop_active_car"));
        EXPECT_EQ(r.activeCar, c.activeAfter);
        for (int id : c.owned) EXPECT_TRUE(Saved().HasCar(id)) << id;
        for (int id : c.notOwned) EXPECT_FALSE(r.HasCar(id)) << id;
    }
}

TEST_F(InventoryTest, FixSaveTakesAVersion3FilesItemsAndThenWritesVersion4) {
    auto hash = [](const char* n) { return *Campaign::GetHash(n); };
    const std::set<LevelHash> levels{hash("Alpha")};
    // Crown names no car in the shop list. It shows that an item without a matching car does not
    // keep the rest from being carried over, nor the file from being rewritten.
    const std::set<LevelHash> items{hash("Racer"), hash("Truck"), hash("Crown")};
    const std::vector<uint8_t> v3 = ProgressFile::WriteWithItems(levels, items);
    WriteBytes(DataFile("game.bin"), v3);
    app->LoadData();
    ASSERT_TRUE(app->HasPendingItems());

    // Without a record the items stay in the file.
    app->FixSave();
    EXPECT_TRUE(app->HasPendingItems());
    // Compared byte for byte: until a record can take the items, the file is their only copy and
    // must not be rewritten.
    EXPECT_EQ(ReadBytes(DataFile("game.bin")), v3);

    UserData& r = Record();
    app->FixSave();
    EXPECT_TRUE(r.HasCar(3));
    EXPECT_TRUE(r.HasCar(60));
    EXPECT_TRUE(Saved().HasCar(3) && Saved().HasCar(60)) << "saved before the file lets go of them";
    EXPECT_FALSE(app->GetSavedItemHashes().has_value());
    EXPECT_EQ(ReadBytes(DataFile("game.bin")), ProgressFile::Write(levels));
    // Reloading from the rewritten file checks that dropping the items did not cost the finished
    // levels.
    app->LoadData();
    EXPECT_EQ(app->GetSavedLevelHashes(), levels);
}

TEST_F(InventoryTest, GarageChangesAnswerWhetherAnythingChanged) {
    struct Case {
        const char* name;
        // Held as a function so that each change runs in the loop below, in table order, and not
        // while the table is being built.
        std::function<bool()> op;
        bool changed;
    };
    const Case cases[] = {
        {"colour of an unknown car",
         [&] {
             return app->SetCarColor("Nope", {1, 0, 0, 1}, true);
         },
         false},
        {"finish of an unknown car",
         [&] { return app->SetCarFinishType("Nope", CarFinishType::MATTE, true); }, false},
        {"wheel of an unknown car", [&] { return app->SetCarWheel("Nope", 1, true); }, false},
        {"unlock on an unknown car", [&] { return app->UnlockCarWheel("Nope", 2, true); }, false},
        {"hat of an unknown car", [&] { return app->SetCarHat("Nope", -1, true); }, false},
        {"hat unlock on an unknown car", [&] { return app->UnlockCarHat("Nope", 1, true); }, false},
        {"same colour", [&] { return app->SetCarColor("Coupe", app->GetCarColor("Coupe"), true); }, false},
        {"new colour",
         [&] {
             // Stored as one number with a byte for each of red, green and blue: 0, 0.5 and 1
             // become 0, 128 and 255, and 128 * 256 + 255 = 33023, the colour in the saved JSON
             // below.
             return app->SetCarColor("Coupe", {0, 0.5f, 1, 1}, true);
         },
         true},
        {"same finish", [&] { return app->SetCarFinishType("Coupe", CarFinishType::METALLIC, true); }, false},
        {"locked wheel", [&] { return app->SetCarWheel("Coupe", 2, true); }, false},
        {"unlock wheel", [&] { return app->UnlockCarWheel("Coupe", 2, true); }, true},
        {"unlock it again", [&] { return app->UnlockCarWheel("Coupe", 2, true); }, false},
        {"fit it", [&] { return app->SetCarWheel("Coupe", 2, true); }, true},
        {"no hat off a car without one", [&] { return app->SetCarHat("Coupe", -1, true); }, false},
        {"locked hat", [&] { return app->SetCarHat("Coupe", 1, true); }, false},
        {"unlock hat", [&] { return app->UnlockCarHat("Coupe", 1, true); }, true},
        {"wear it", [&] { return app->SetCarHat("Coupe", 1, true); }, true},
        {"take it off", [&] { return app->SetCarHat("Coupe", -1, true); }, true},
    };
    // Row order matters, since the Coupe rows build on each other: wheel 2 is refused while
    // locked, then unlocked, then fitted. Moving a row changes its expected answer.
    for (const Case& c : cases) EXPECT_EQ(c.op(), c.changed) << c.name;
    // A refused change must not leave a save behind for a car that does not exist.
    EXPECT_FALSE(OfflineData::ContainsKey("car_save_Nope"));
    EXPECT_EQ(
        OfflineData::GetString("car_save_Coupe"),
        R"({"color":33023,"finishType":1,"unlockedWheels":[1,2],"wheel":2,"unlockedHats":[1],"hat":-1})");
    // Without saving, the change stays in memory.
    EXPECT_TRUE(app->SetCarFinishType("Coupe", CarFinishType::MATTE, false));
    // LoadCar gives the stored save, so it still shows finish 1 although the change to MATTE was
    // accepted a line earlier.
    EXPECT_EQ(app->LoadCar("Coupe")->finishType, 1);
}

TEST_F(InventoryTest, AGarageSaveMissingKeysKeepsTheCarsDefaults) {
    OfflineData::SetString("car_save_Coupe", R"({"color":255})");
    // The catalogue set during set-up came before this save was stored. Setting it again makes the
    // application take up the stored save.
    app->SetCatalogue(ShopCatalogue());
    const CarSave* s = app->GetCarSave("Coupe");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->color, 255);
    EXPECT_EQ(s->finishType, 1) << "the car's default finish";
    EXPECT_EQ(s->wheel, 1);
    // The default wheel counts as unlocked even when the save lists no wheels, so the fitted wheel
    // is among the unlocked ones.
    EXPECT_EQ(s->unlockedWheels, std::vector<int>{1});
    EXPECT_EQ(s->hat, -1);
}

TEST_F(InventoryTest, CarOrderWrapsAtBothEnds) {
    EXPECT_EQ(app->GetCarIndex("Racer"), 2);
    EXPECT_EQ(app->GetCarIndex("Nope"), -1);
    // With five cars, index -1 wraps to 4, Truck, and index 5 wraps to 0, Coupe.
    EXPECT_EQ(app->GetCarName(-1), "Truck");
    EXPECT_EQ(app->GetCarName(5), "Coupe");
    EXPECT_EQ(app->GetNextCarName("Truck"), "Coupe");
    EXPECT_EQ(app->GetPrevCarName("Coupe"), "Truck");
    // An unknown name comes back unchanged. Its index is -1, so simply stepping to the next one
    // would land on index 0 and give Coupe.
    EXPECT_EQ(app->GetNextCarName("Nope"), "Nope");
}

}  // namespace
