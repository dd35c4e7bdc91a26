// The level selection through the flow controller with the shipped views: the rows a
// catalogue of every price kind gets, unlocking with coins and with a reward video, the
// download states of a remote song, the difficulty fallback, and starting a song.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "flow/Catalogue.h"
#include "flow/Game.h"
#include "flow/GameApplication.h"
#include "screens/selection/LevelScrollView.h"
#include "screens/selection/LevelSelectionView.h"
#include "screens/selection/SongButton.h"
#include "screens/shop/ShopView.h"
#include "shell/catalogue/BundleDownloadQueue.h"
#include "shell/views/UIManager.h"
#include "support/HeadlessGame.h"
#include "support/LocalRecord.h"

namespace {

using Status = SongButtonActionGroup::Status;
using D = BeatmapDifficulty;

// A queue that only remembers what it was asked; the test finishes the downloads.
class ManualQueue : public BundleDownloadQueue {
public:
    // Tests edit these sets by hand to play the queue's part, then report the result to the app
    // themselves.
    std::set<std::string> downloading, failed;
    std::vector<std::string> asked;
    void Download(const std::string& name, const std::string&) override {
        asked.push_back(name);
        downloading.insert(name);
    }
    // Nothing moves on by itself: a name stays in downloading until a test takes it out, however
    // many frames run.
    void Update() override {}
    bool IsDownloadingBundle(const std::string& name) const override { return downloading.count(name) != 0; }
    bool IsPendingBundle(const std::string&) const override { return false; }
    bool IsErrorBundle(const std::string& name) const override { return failed.count(name) != 0; }
    void ReDownloadErrorBundle(const std::string& name) override {
        // The prefix lets a test tell a retry from a first request. The name then moves from
        // failed to downloading, so the two queries never both hold for it after a retry.
        asked.push_back("again:" + name);
        failed.erase(name);
        downloading.insert(name);
    }
};

// The coins count for a COIN price only; with any other type the value keeps its default.
Price Priced(PriceType type, int coins = 0) {
    Price p;
    p.type = type;
    if (type == PriceType::COIN) p.value = coins;
    return p;
}

// The catalogue holds one song for each kind of price and for each special case: two prices, a
// single difficulty, a remote bundle and a price below zero. Tests find songs by name, so adding
// one also changes the expected row order.
class LevelSelectionTest : public testsupport::HeadlessGameTest {
protected:
    LevelSelectionTest() : HeadlessGameTest("level-selection") {}

    void SetUp() override {
        HeadlessGameTest::SetUp();
        MakeFlow({}, true);
        testsupport::BindLocalRecord();
        app->SetupUserData();
        Catalogue c;
        std::string error;
        int id = 1;
        // ASSERT_TRUE returns from the function it stands in, so the lambda must return void, and
        // a failed add leaves only the lambda while SetUp goes on.
        auto add = [&](const std::string& name, Price price, Price price2 = {},
                       std::vector<D> difficulties = {D::EASY, D::NORMAL, D::HARD},
                       DataLocation location = DataLocation::LOCAL_STREAMING) {
            SongData s;
            s.id = id++;
            s.name = name;
            s.sceneName = "demo_song_1";
            s.songName = "Title of " + name;
            s.dataPath = {location, location == DataLocation::REMOTE ? "http://127.0.0.1:1/" + name
                                                                     : "Songs/demo_song_1"};
            s.price = price;
            s.price2 = price2;
            s.difficulties = difficulties;
            ASSERT_TRUE(c.songs.Add(s, &error)) << error;
        };
        add("free_song", Priced(PriceType::FREE));
        // The second price gives this row two action groups, coins first and video second; the
        // other songs have at most one.
        add("coin_song", Priced(PriceType::COIN, 300), Priced(PriceType::VIDEO));
        add("video_song", Priced(PriceType::VIDEO));
        add("vip_song", Priced(PriceType::VIP));
        add("cash_song", Priced(PriceType::CASH));
        add("hard_only", Priced(PriceType::FREE), {}, {D::HARD});
        add("remote_song", Priced(PriceType::FREE), {}, {D::EASY, D::NORMAL}, DataLocation::REMOTE);
        // The catalogue accepts a negative price. It is the row that answers it, by showing no
        // action group.
        add("bad_price", Priced(PriceType::COIN, -5));
        CarData car;
        car.id = 1;
        car.name = "Coupe";
        car.isDefault = true;
        ASSERT_TRUE(c.cars.Add(car, &error)) << error;
        c.gameParams.coinVideoReward = 100;
        app->SetCatalogue(std::move(c));
        app->UpdateSongBundleMap("remote_song", "http://127.0.0.1:1/remote_song", "");
        auto q = std::make_unique<ManualQueue>();
        // The pointer is taken before the move hands the queue to the app. It is good only while
        // the app keeps this queue.
        queue = q.get();
        app->SetDownloadManager(std::move(q));
        // The list is the campaign order and not the catalogue's: the VIP song stands before the
        // video song, and one name has no song behind it.
        app->GenerateLevelList({"free_song", "coin_song", "vip_song", "video_song", "missing", "cash_song",
                                "hard_only", "remote_song", "bad_price"});
    }

    // Opens the selection as the way back to the playlist does.
    LevelSelectionView* Open() {
        game->ShowLevelSelection();
        // EXPECT is used because ASSERT cannot stand in a function that returns a value. The
        // caller has to check the view for null.
        EXPECT_TRUE(RunUntil([] { return UIManager::Instance()->IsReady(); }));
        auto* v = UIManager::Instance()->GetActiveView<LevelSelectionView>(UILayer::FOREGROUND);
        EXPECT_NE(v, nullptr);
        return v;
    }
    // Passes a null view on as a null list, but RowNames and Row use the list unchecked, so tests
    // assert the view first.
    LevelScrollView* List(LevelSelectionView* v) const { return v ? v->levelScrollView.Get() : nullptr; }
    std::vector<std::string> RowNames(LevelSelectionView* v) const {
        std::vector<std::string> out;
        // An entry in the rows can be empty, and such entries are skipped.
        for (const auto& r : List(v)->GetRows())
            if (r) out.push_back(r->GetComponent<SongButton>()->GetLevelName());
        return out;
    }
    // Gives null for a song without a row.
    SongButton* Row(LevelSelectionView* v, const std::string& name) const { return List(v)->FindRow(name); }
    static Status GroupStatus(SongButton* b, int i) { return b->GetActionGroup(i)->GetStatus(); }
    static float NameWidth(SongButton* b) { return b->songNameRect->sizeDelta().x; }

    ManualQueue* queue = nullptr;
};

TEST_F(LevelSelectionTest, TheRowsFollowTheCampaignWithVipSongsMovedAndUnplayableSongsLeftOut) {
    LevelSelectionView* v = Open();
    ASSERT_NE(v, nullptr);
    // vipLevelStartIndex 2 in the template; missing and hard_only (no NORMAL) get no row.
    EXPECT_EQ(RowNames(v), (std::vector<std::string>{"free_song", "coin_song", "vip_song", "video_song",
                                                     "cash_song", "remote_song", "bad_price"}));
}

TEST_F(LevelSelectionTest, VipSongsStandTheirGapApartAndPastTheEndGoAtTheEnd) {
    Catalogue c;
    std::string error;
    std::vector<std::string> names;
    // Makes the free songs n0 to n3 and the VIP songs v4 to v6, in that order.
    for (int i = 0; i < 7; i++) {
        SongData s;
        s.id = i + 1;
        s.name = (i < 4 ? "n" : "v") + std::to_string(i);
        s.price.type = i < 4 ? PriceType::FREE : PriceType::VIP;
        ASSERT_TRUE(c.songs.Add(s, &error)) << error;
        names.push_back(s.name);
    }
    app->SetCatalogue(std::move(c));
    using V = std::vector<std::string>;
    // Start 1 and gap 1 put the VIP songs at 1, 3 and 5, with one other song between each two.
    EXPECT_EQ(LevelScrollView::OrderLevels(*app, names, 1, 1), (V{"n0", "v4", "n1", "v5", "n2", "v6", "n3"}));
    // With start 3 and gap 2, v4 goes to index 3 and v5 should go to 6. Only n3 is left to fill
    // the gap, so v5 follows at 5 and v6 goes behind it.
    EXPECT_EQ(LevelScrollView::OrderLevels(*app, names, 3, 2), (V{"n0", "n1", "n2", "v4", "n3", "v5", "v6"}));
    EXPECT_EQ(LevelScrollView::OrderLevels(*app, names, 40, 0),
              (V{"n0", "n1", "n2", "n3", "v4", "v5", "v6"}));
}

TEST_F(LevelSelectionTest, EachRowShowsWhatCanBeDoneWithItsSong) {
    LevelSelectionView* v = Open();
    ASSERT_NE(v, nullptr);
    // Each action group takes 190 from the width of the name: 805 with none, 615 with one, 425
    // with two.
    struct Case {
        const char* song;
        std::vector<Status> groups;
        float nameWidth;
    } cases[] = {
        {"free_song", {Status::UNLOCKED}, 615},
        {"coin_song", {Status::LOCKED_COIN, Status::LOCKED_ADS}, 425},
        {"video_song", {Status::LOCKED_ADS}, 615},
        {"vip_song", {Status::UNLOCKED}, 615},
        {"cash_song", {Status::UNLOCKED}, 615},
        {"remote_song", {Status::DOWNLOAD}, 615},
        {"bad_price", {}, 805},
    };
    for (const Case& c : cases) {
        SongButton* b = Row(v, c.song);
        ASSERT_NE(b, nullptr) << c.song;
        // Fatal on purpose, since the loop below indexes the groups by the expected count.
        ASSERT_EQ(b->GetNumActiveActionGroups(), static_cast<int>(c.groups.size())) << c.song;
        for (size_t i = 0; i < c.groups.size(); i++)
            EXPECT_EQ(GroupStatus(b, static_cast<int>(i)), c.groups[i]) << c.song;
        EXPECT_FLOAT_EQ(NameWidth(b), c.nameWidth) << c.song;
        // The lock follows ownership and not the status, so the row with no group at all is
        // checked here as well.
        EXPECT_EQ(b->lockedPanel->activeSelf(), !app->OwnsSong(b->GetData())) << c.song;
    }
    EXPECT_EQ(Row(v, "coin_song")->GetActionGroup(0)->coinText->text(), "300");
    // The free songs are owned from their first row.
    EXPECT_TRUE(app->HasSong(app->GetSongData("free_song")->id));
    // Owned although its row still offers DOWNLOAD: owning a song and having its bundle are
    // separate matters.
    EXPECT_TRUE(app->HasSong(app->GetSongData("remote_song")->id));
}

TEST_F(LevelSelectionTest, CoinsUnlockASongWhenThereAreEnoughAndOpenTheShopOtherwise) {
    LevelSelectionView* v = Open();
    ASSERT_NE(v, nullptr);
    SongButton* b = Row(v, "coin_song");
    ASSERT_NE(b, nullptr);
    // One coin short of the price of 300, so the first press must not take anything.
    app->AddCoin(299, false);
    b->GetActionGroup(0)->OnCoinClick();
    ASSERT_TRUE(RunUntil([] { return UIManager::Instance()->IsReady(); }));
    EXPECT_TRUE(UIManager::Instance()->GetActiveView<ShopView>(UILayer::FOREGROUND)) << "the coin shop opens";
    EXPECT_EQ(app->GetCoinAmount(), 299);
    EXPECT_EQ(GroupStatus(b, 0), Status::LOCKED_COIN);
    // 299 + 201 = 500, and the price of 300 leaves 200. The row still answers presses after the
    // shop has opened over the selection.
    app->AddCoin(201, false);
    b->GetActionGroup(0)->OnCoinClick();
    EXPECT_EQ(app->GetCoinAmount(), 200);
    EXPECT_TRUE(app->OwnsSong(b->GetData()));
    // Owning the song closes both ways to pay, so two groups become one. The second group can
    // still be fetched, which the last press makes use of.
    EXPECT_EQ(b->GetNumActiveActionGroups(), 1);
    EXPECT_EQ(GroupStatus(b, 0), Status::UNLOCKED);
    EXPECT_TRUE(b->ShouldShowInterstitial());
    // The old group's presses now do nothing but click.
    b->GetActionGroup(1)->OnCoinClick();
    EXPECT_EQ(app->GetCoinAmount(), 200);
}

TEST_F(LevelSelectionTest, AWatchedVideoUnlocksASongAndItsFirstStartSkipsTheInterstitial) {
    LevelSelectionView* v = Open();
    ASSERT_NE(v, nullptr);
    SongButton* b = Row(v, "video_song");
    ASSERT_NE(b, nullptr);
    // With no video ready the press unlocks nothing and the button is not pressable.
    b->GetActionGroup(0)->OnVideoClick();
    EXPECT_FALSE(app->OwnsSong(b->GetData())) << "no video is ready";
    EXPECT_FALSE(b->GetActionGroup(0)->videoButton->interactable());

    app->EnableDebugMode();  // reward videos succeed at once
    // The check is what passes the new state on to the rows that are already built, so it must
    // come after the switch to debug mode.
    game->CheckRewardedAds();
    EXPECT_TRUE(b->GetActionGroup(0)->videoButton->interactable())
        << "the row follows the reward-video state";
    b->GetActionGroup(0)->OnVideoClick();
    EXPECT_TRUE(app->OwnsSong(b->GetData()));
    EXPECT_EQ(GroupStatus(b, 0), Status::UNLOCKED);
    // The player has just watched an ad for this song; after an unlock with coins the same
    // question is answered with true.
    EXPECT_FALSE(b->ShouldShowInterstitial());
    b->Setup(List(v), b->GetData(), D::NORMAL);
    EXPECT_TRUE(b->ShouldShowInterstitial()) << "a row set up again asks for the interstitial";
}

TEST_F(LevelSelectionTest, ARemoteSongDownloadsShowsItsProgressRetriesAfterAFailureAndThenPlays) {
    LevelSelectionView* v = Open();
    ASSERT_NE(v, nullptr);
    SongButton* b = Row(v, "remote_song");
    ASSERT_NE(b, nullptr);
    SongButtonActionGroup* g = b->GetActionGroup(0);
    g->OnDownloadClick();
    g->OnDownloadClick();
    EXPECT_EQ(queue->asked, std::vector<std::string>{"remote_song"})
        << "a press while downloading does nothing";
    app->OnUpdateDownloadingBundle("remote_song", 0.4f);
    EXPECT_FLOAT_EQ(g->downloadProgressImage->fillAmount(), 0.4f);
    // The queue's state changes before the app is told. A row that asks the queue during the
    // report must find a failure and not a download still running.
    queue->downloading.clear();
    queue->failed.insert("remote_song");
    app->OnFinishDownloadingBundle("remote_song", false);
    EXPECT_TRUE(g->IsErrorBundle());
    EXPECT_FLOAT_EQ(g->downloadProgressImage->fillAmount(), 0);
    EXPECT_EQ(GroupStatus(b, 0), Status::DOWNLOAD);

    // A row built meanwhile finds the failure through the queue.
    LevelSelectionView* again = v;
    // Choosing a difficulty builds the rows anew, so the button and its group are fetched again.
    // The song offers EASY and therefore keeps its row.
    again->SelectDifficulty(D::EASY);
    b = Row(again, "remote_song");
    g = b->GetActionGroup(0);
    EXPECT_TRUE(g->IsErrorBundle());
    g->OnDownloadClick();
    // A press after a failure goes to the retry call of the queue and not to Download.
    EXPECT_EQ(queue->asked.back(), "again:remote_song");
    EXPECT_TRUE(g->IsDownloadingBundle());
    // Only downloading needs clearing here, as the retry already took the name out of failed.
    queue->downloading.clear();
    app->OnFinishDownloadingBundle("remote_song", true);
    // No file was fetched; the app's report of success is enough to count the bundle as cached in
    // this test.
    EXPECT_TRUE(app->HasCachedBundle("remote_song"));
    EXPECT_EQ(GroupStatus(b, 0), Status::UNLOCKED);
}

TEST_F(LevelSelectionTest, ADownloadTheQueueDoesNotTakeLeavesTheButtonPressable) {
    // The app gives up the test's queue here, so the fixture's queue pointer must not be used in
    // the rest of this test.
    app->SetDownloadManager(nullptr);
    LevelSelectionView* v = Open();
    ASSERT_NE(v, nullptr);
    SongButtonActionGroup* g = Row(v, "remote_song")->GetActionGroup(0);
    g->OnDownloadClick();
    // Had the group gone into its downloading state, with no queue to end it, further presses
    // would do nothing.
    EXPECT_FALSE(g->IsDownloadingBundle());
}

TEST_F(LevelSelectionTest, AStoredDifficultyThatNoSongOffersFallsToTheLowestOffered) {
    // The songs offer EASY, NORMAL and HARD between them, which makes three tabs and leaves EASY
    // as the lowest.
    app->SetActiveDifficulty(D::EXPERT_PLUS);
    LevelSelectionView* v = Open();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->GetActiveDifficulty(), D::EASY);
    // The fallback is written back to the app as well, so the view and the stored choice agree.
    EXPECT_EQ(app->GetActiveDifficulty(), D::EASY);
    EXPECT_EQ(v->difficultyPanel->GetTabs().size(), 3u);
}

TEST_F(LevelSelectionTest, PlayStartsTheSongAtTheRowsDifficultyAndClosesTheSelection) {
    LevelSelectionView* v = Open();
    ASSERT_NE(v, nullptr);
    // The tab is chosen before the row is fetched, because the change of difficulty replaces the
    // rows.
    v->difficultyPanel->tabGroup->SelectTab(0);  // EASY
    SongButton* b = Row(v, "free_song");
    ASSERT_NE(b, nullptr);
    b->GetActionGroup(0)->OnPlayClick();
    ASSERT_TRUE(RunUntilState(Game::State::RUN));
    EXPECT_EQ(app->GetActiveDifficulty(), D::EASY);
    EXPECT_EQ(app->GetLevelName(), "free_song");
    EXPECT_EQ(UIManager::Instance()->GetActiveView<LevelSelectionView>(UILayer::FOREGROUND), nullptr);
}

TEST_F(LevelSelectionTest, ASongSetToPlayAutomaticallyStartsOnTheNextFrame) {
    LevelSelectionView* v = Open();
    ASSERT_NE(v, nullptr);
    // Only the name is stored at this point; the tick is what starts the load.
    v->SetAutoPlayLevel("cash_song");
    platform->Tick();
    EXPECT_TRUE(game->IsLoadRunning());
    ASSERT_TRUE(RunUntilState(Game::State::RUN));
    EXPECT_EQ(app->GetLevelName(), "cash_song");
}

TEST_F(LevelSelectionTest, TheVideoCoinButtonPaysOnlyForAWatchedVideo) {
    LevelSelectionView* v = Open();
    ASSERT_NE(v, nullptr);
    // The same call is made twice, and only the second has a video that succeeds. The balance thus
    // goes from 0 to one reward of 100 and not to two.
    v->AddVideoCoin();
    EXPECT_EQ(app->GetCoinAmount(), 0);
    app->EnableDebugMode();
    v->AddVideoCoin();
    EXPECT_EQ(app->GetCoinAmount(), app->GetGameParams().coinVideoReward);
}

}  // namespace
