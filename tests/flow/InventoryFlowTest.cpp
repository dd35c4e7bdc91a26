// The flow reads what the player has from the record: a song priced in coins plays once the
// record owns it, and the level drives the active car.
#include <gtest/gtest.h>

#include "flow/ApplicationLevelHost.h"
#include "services/accounts/UserData.h"
#include "support/HeadlessGame.h"
#include "support/LocalRecord.h"

namespace {

class InventoryFlowTest : public testsupport::HeadlessGameTest {
protected:
    InventoryFlowTest() : HeadlessGameTest("inventory-flow") {}
    void SetUp() override {
        HeadlessGameTest::SetUp();
        MakeFlow({{"demo_song_1", "demo_song_1"}});
        // The shipped song in coins, and a second car in coins beside the default Coupe.
        Catalogue c = app->GetCatalogue();
        Catalogue priced;
        std::string error;
        SongData song = *c.songs.Find("demo_song_1");
        song.price = {PriceType::COIN, 300};
        ASSERT_TRUE(priced.songs.Add(song, &error)) << error;
        ASSERT_TRUE(priced.cars.Add(*c.cars.Find("Coupe"), &error)) << error;
        CarData retro;
        retro.id = 7;
        retro.name = "Retro";
        retro.price = {PriceType::COIN, 500};
        ASSERT_TRUE(priced.cars.Add(retro, &error)) << error;
        app->SetCatalogue(std::move(priced));
        app->GenerateLevelList({"demo_song_1"});
    }
};

TEST_F(InventoryFlowTest, ASongInCoinsPlaysOnceTheRecordOwnsIt) {
    EXPECT_FALSE(game->BeginLevel(nullptr)) << "no record: not owned";
    testsupport::BindLocalRecord();
    EXPECT_FALSE(game->BeginLevel(nullptr)) << "a record that does not hold it";
    app->SaveSong(app->GetSongData("demo_song_1")->id, true);
    ASSERT_TRUE(game->BeginLevel(nullptr));
    EXPECT_TRUE(RunUntilState(Game::State::RUN));
}

TEST_F(InventoryFlowTest, TheLevelDrivesTheActiveCar) {
    Base::LevelHost* host = StandaloneLevelHost::Get();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->ChooseCar().carName, "Coupe") << "without a record, the default car";
    testsupport::BindLocalRecord();
    EXPECT_FALSE(app->SetActiveCar(7, true)) << "not owned yet";
    app->SaveCar(7, true);
    ASSERT_TRUE(app->SetActiveCar(7, true));
    const Base::CarChoice choice = host->ChooseCar();
    EXPECT_EQ(choice.carName, "Retro");
    EXPECT_TRUE(choice.car);
    // A car the catalogue no longer lists: the default one drives.
    app->GetUserData()->activeCar = 99;
    EXPECT_EQ(host->ChooseCar().carName, "Coupe");
}

}  // namespace
