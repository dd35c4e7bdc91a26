// A remote song's row over the game's own download queue and a loopback server: the first
// download fails, the row shows it, the press that follows retries, the bundle arrives and
// the row plays the song from it.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/Object.h"
#include "flow/Catalogue.h"
#include "flow/Game.h"
#include "flow/GameApplication.h"
#include "screens/selection/LevelScrollView.h"
#include "screens/selection/LevelSelectionView.h"
#include "shell/views/UIManager.h"
#include "support/HeadlessGame.h"
#include "support/LocalRecord.h"
#include "support/LoopbackServer.h"

namespace {

using Status = SongButtonActionGroup::Status;

// Uses the queue that the app sets up for itself, so downloads take real frames and the tests wait
// for each result where the other selection tests would report it.
class RemoteSongTest : public testsupport::HeadlessGameTest {
protected:
    RemoteSongTest() : HeadlessGameTest("remote-song") {}
    void SetUp() override {
        HeadlessGameTest::SetUp();
        MakeFlow({}, true);
        app->Init();  // the download queue
        testsupport::BindLocalRecord();
        app->SetupUserData();
        // The binary flag stops line-end translation, and the stream buffer iterators skip no
        // white space, so the bytes match the file exactly.
        std::ifstream in(std::string(DG_ASSETS_DIR) + "/StreamingAssets/Songs/demo_song_1", std::ios::binary);
        bundle.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        ASSERT_FALSE(bundle.empty()) << "the demo song's bundle is built with the game";
        Catalogue c;
        std::string error;
        SongData s;
        s.id = 1;
        // The song's name has capitals while its bundle is registered and looked up in lower case,
        // so the row has to find its bundle across that difference.
        s.name = "Remote_Song";
        s.sceneName = "demo_song_1";
        s.dataPath = {DataLocation::REMOTE, server.Url("/remote_song")};
        s.price.type = PriceType::FREE;
        s.difficulties = {BeatmapDifficulty::NORMAL};
        ASSERT_TRUE(c.songs.Add(s, &error)) << error;
        CarData car;
        car.id = 1;
        car.name = "Coupe";
        car.isDefault = true;
        ASSERT_TRUE(c.cars.Add(car, &error)) << error;
        app->SetCatalogue(std::move(c));
        app->UpdateSongBundleMap("remote_song", server.Url("/remote_song"), "");
        app->GenerateLevelList({"Remote_Song"});
    }
    // Looked up anew at each call, so no pointer is held across frames in which rows may be
    // rebuilt. It is null until the selection and its row exist, and the first wait of the test
    // covers that.
    SongButtonActionGroup* Group() {
        auto* v = UIManager::Instance()->GetActiveView<LevelSelectionView>(UILayer::FOREGROUND);
        SongButton* b = v ? v->levelScrollView->FindRow("Remote_Song") : nullptr;
        return b ? b->GetActionGroup(0) : nullptr;
    }

    // A member, so it outlasts the test body and is already there to give out its address in
    // SetUp.
    loopback::Server server;
    std::string bundle;
};

TEST_F(RemoteSongTest, AFailedDownloadIsRetriedByTheNextPressAndTheSongThenPlays) {
    // The failing answer is in place before the screen opens, so no request can get any other.
    server.Reply("/remote_song", 500, "");
    game->ShowLevelSelection();
    ASSERT_TRUE(RunUntil([&] { return Group() && UIManager::Instance()->IsReady(); }));
    ASSERT_EQ(Group()->GetStatus(), Status::DOWNLOAD);
    Group()->OnDownloadClick();
    // Read with no frame in between: the press itself changes the state, while the failure comes
    // only with later frames.
    EXPECT_TRUE(Group()->IsDownloadingBundle());
    ASSERT_TRUE(RunUntil([&] { return Group()->IsErrorBundle(); }));
    EXPECT_FALSE(Group()->IsDownloadingBundle());
    EXPECT_TRUE(Group()->downloadErrorObject->activeSelf());

    // The same path now answers with the bundle, so the second press can succeed with nothing
    // changed on the row or in the catalogue.
    server.Reply("/remote_song", 200, bundle);
    Group()->OnDownloadClick();
    // The error mark goes at the press and does not wait for the download to end.
    EXPECT_FALSE(Group()->downloadErrorObject->activeSelf());
    ASSERT_TRUE(RunUntil([&] { return Group()->GetStatus() == Status::UNLOCKED; }));
    // One request for each press: the failure was not retried on its own, and no press asked
    // twice.
    EXPECT_EQ(server.Count("/remote_song"), 2u);
    EXPECT_TRUE(app->HasCachedBundle("remote_song"));

    Group()->OnPlayClick();
    ASSERT_TRUE(RunUntilState(Game::State::RUN));
    auto* level = game->GetLevel();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(app->GetLevelName(), "Remote_Song");
}

}  // namespace
