// The leaderboard screen over local accounts in the embedded cloud, with boards that other
// accounts wrote: the sign-in prompt and no request while signed out, the board after a sign-in
// without reopening, the first song of the level list at its default difficulty and later the
// one chosen last, a song without the shown difficulty falling back to its default, the global
// and friends boards, an empty level list, and playing from the song row.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/online/Cloud.h"
#include "engine/online/LocalSignInProvider.h"
#include "engine/ui/Button.h"
#include "flow/Catalogue.h"
#include "screens/leaderboard/LeaderboardView.h"
#include "screens/login/LoginView.h"
#include "screens/selection/DifficultyTabButton.h"
#include "screens/selection/LevelSelectionView.h"
#include "services/accounts/AccountManager.h"
#include "services/accounts/AccountManagerAndroidImpl.h"
#include "services/accounts/FirebaseUserDatabase.h"
#include "services/accounts/UserData.h"
#include "shell/views/UIManager.h"
#include "support/HeadlessGame.h"

namespace {

using namespace Orvane::Accounts;
namespace Providers = engine::online::Providers;
using D = BeatmapDifficulty;

// Each test starts signed out, with a flow, an embedded cloud on the test's data folder, an
// initialised account manager and two songs: alpha with EASY, NORMAL and HARD, and beta with HARD
// and EXPERT. Tests sign the player in with LoginAs, fill boards as other accounts with PutScore,
// and look at the screen through Open, Rows and Tabs.
class LeaderboardViewTest : public testsupport::HeadlessGameTest {
protected:
    LeaderboardViewTest() : HeadlessGameTest("leaderboard-view") {}

    void SetUp() override {
        HeadlessGameTest::SetUp();
        // The last song and difficulty are static in LeaderboardView, so they outlive a view and
        // would carry over from one test to the next. Clearing them makes the first Open of each
        // test a first opening.
        LeaderboardView::SetLastLevelName("");
        LeaderboardView::SetLastDifficulty(D::NORMAL);
        MakeFlow({}, true);
        app->InitContext();
        app->LoadLanguage("EN");
        engine::online::CloudSettings s;
        s.dataFolder = data->path();
        cloud = std::make_unique<engine::online::Cloud>(s);
        am = AccountManager::Create();
        am->SetCloud(cloud.get());
        auto i = std::make_unique<AccountManagerAndroidImpl>();
        // The account manager takes ownership in Init below, so the raw pointer is kept now. The
        // tests need it to script the Google sign-in.
        impl = i.get();
        engine::RoutineHandle h =
            am->StartRoutine(am->Init(std::move(i), std::make_unique<FirebaseUserDatabase<UserData>>()));
        // Init is a routine that spreads over frames, so frames are run until it ends. The user
        // data is set up after that.
        ASSERT_TRUE(RunUntil([&] { return !h.IsRunning(); }));
        app->SetupUserData();
        Catalogue c;
        std::string error;
        int id = 1;
        // The two difficulty lists overlap at HARD alone. NORMAL, set as the last difficulty
        // above, exists for alpha but not for beta, which is what the fallback tests rely on.
        for (auto [name, difficulties] :
             {std::pair<std::string, std::vector<D>>{"alpha", {D::EASY, D::NORMAL, D::HARD}},
              {"beta", {D::HARD, D::EXPERT}}}) {
            SongData song;
            song.id = id++;
            song.name = name;
            song.songName = "Title of " + name;
            // Both songs use the same demo scene and data, so either one can really be started by
            // the test that plays from the song row.
            song.sceneName = "demo_song_1";
            song.dataPath = {DataLocation::LOCAL_STREAMING, "Songs/demo_song_1"};
            song.price.type = PriceType::FREE;
            song.difficulties = difficulties;
            ASSERT_TRUE(c.songs.Add(song, &error)) << error;
        }
        CarData car;
        car.id = 1;
        car.name = "Coupe";
        car.isDefault = true;
        ASSERT_TRUE(c.cars.Add(car, &error)) << error;
        app->SetCatalogue(std::move(c));
        // The list repeats alpha and names a song the catalogue lacks, so its four entries must
        // come out as two song buttons.
        app->GenerateLevelList({"alpha", "beta", "alpha", "missing"});
    }
    // The order matters: the sign-in providers were built over the cloud's file and the account
    // manager holds a raw pointer to the cloud. So the providers go first, then some frames and
    // the base teardown run, and the cloud is destroyed last.
    void TearDown() override {
        providers.clear();
        for (int i = 0; i < 5; i++) platform->Tick();
        HeadlessGameTest::TearDown();
        cloud.reset();
    }

    // Signs the player in through the account manager, without any login view. The provider's
    // answer has to be scripted before Login asks for it.
    void LoginAs(const std::string& identity) {
        impl->GoogleProvider()->ScriptSuccess(identity, "Player " + identity);
        // Zero means no answer yet, and each of the three callbacks writes its own number, so a
        // failing assertion tells which one ran. Only 1, the first callback, is accepted. The
        // callbacks capture this local by reference, so the wait below must see one of them run
        // before the method returns.
        int outcome = 0;
        am->Login(
            AccountManager::SignInState::GOOGLE, false, [&] { outcome = 1; }, [&] { outcome = 2; },
            [&] { outcome = 3; });
        ASSERT_TRUE(RunUntil([&] { return outcome != 0; }));
        ASSERT_EQ(outcome, 1);
    }
    // Runs frames until the task is done and hands the same task back for its result or error. A
    // timeout is recorded but doesn't stop the test, so callers still check IsCompleted. The
    // callers copy the returned task, because a reference to a temporary argument would dangle
    // after the statement.
    template <class T>
    const engine::online::Task<T>& Wait(const engine::online::Task<T>& t) {
        EXPECT_TRUE(RunUntil([&] { return t.IsDone(); }));
        return t;
    }
    // An entry that another player's account wrote on the board.
    void PutScore(const std::string& identity, const std::string& board, int score) {
        // The other players use a cloud app of their own, so writing their scores leaves the
        // tested player's sign-in alone. The sign-out drops the account that an earlier PutScore
        // left there.
        engine::online::CloudApp& other = cloud->App("Other");
        other.auth().SignOut();
        providers.push_back(
            std::make_unique<engine::online::LocalSignInProvider>(cloud->file(), Providers::kGoogle));
        providers.back()->ScriptSuccess(identity, identity);
        auto got = Wait(providers.back()->SignIn(false));
        ASSERT_TRUE(got.IsCompleted()) << got.Error();
        auto user = Wait(other.auth().SignInWithCredential(got.Result().credential));
        ASSERT_TRUE(user.IsCompleted()) << user.Error();
        // The board key is the song name, a bar and the difficulty number, and the entry lies
        // under the writer's uid. For ann with 900 on alpha|1 the value is
        // {"s":900,"n":"ann","p":"","t":1}. The identity goes into the JSON unescaped, so it must
        // hold no quotes or backslashes.
        auto put = Wait(other.database().SetRawJsonValue(
            "user-scores/" + board + "/" + user.Result().uid,
            R"({"s":)" + std::to_string(score) + R"(,"n":")" + identity + R"(","p":"","t":1})"));
        ASSERT_TRUE(put.IsCompleted()) << put.Error();
    }
    // Pushes the screen from its template and initialises it in the push callback, then waits for
    // the view manager. The result is null if the screen did not come up, so callers assert on it
    // before use.
    LeaderboardView* Open() {
        UIManager::Instance()->PushView("UI/Views/Leaderboard", UILayer::FOREGROUND, [](UIView* v) {
            if (auto* b = dynamic_cast<LeaderboardView*>(v)) b->Init();
        });
        EXPECT_TRUE(Settle());
        return UIManager::Instance()->GetActiveView<LeaderboardView>(UILayer::FOREGROUND);
    }
    ::testing::AssertionResult Settle() {
        return RunUntil([] { return UIManager::Instance()->IsReady(); });
    }
    // The board's rows once its request has ended: the names shown, blank rows left out.
    std::vector<std::string> Rows(LeaderboardView* v) {
        // Both conditions are needed, since the request and the view's own loading state are
        // tracked apart. Reading the entries earlier could give an empty or half-filled board.
        EXPECT_TRUE(RunUntil([&] { return !v->leaderboard->IsRequesting() && !v->IsLoading(); }));
        std::vector<std::string> out;
        for (const auto& e : v->leaderboard->GetEntries())
            if (e && !e->nameText->text().empty()) out.push_back(e->nameText->text());
        return out;
    }
    // The difficulty tabs, once the replaced ones have gone at the end of the frame.
    std::vector<D> Tabs(LeaderboardView* v) {
        platform->Tick();
        std::vector<D> out;
        for (auto* tab :
             v->difficultyPanel->tabGroup->gameObject()->GetComponentsInChildren<DifficultyTabButton>())
            out.push_back(tab->GetDifficulty());
        return out;
    }

    std::unique_ptr<engine::online::Cloud> cloud;
    // PutScore adds one provider per score, and they are kept until TearDown clears them.
    std::vector<std::unique_ptr<engine::online::LocalSignInProvider>> providers;
    AccountManager* am = nullptr;
    // Owned by the account manager once Init has taken it.
    AccountManagerAndroidImpl* impl = nullptr;
};

TEST_F(LeaderboardViewTest, SignedOutThePromptShowsAndNothingIsAskedUntilTheSignIn) {
    // The board has an entry from the start, so the empty list seen while signed out shows that
    // nothing was asked for, and not that the board is empty.
    PutScore("ann", "alpha|1", 900);
    LeaderboardView* v = Open();
    ASSERT_NE(v, nullptr);
    EXPECT_FALSE(v->HasLeaderboard());
    EXPECT_TRUE(v->noLeaderboardObject->activeSelf());
    EXPECT_FALSE(v->leaderboardObject->activeSelf());
    EXPECT_FALSE(v->leaderboard->IsRequesting());
    EXPECT_TRUE(v->leaderboard->GetEntries().empty()) << "no board was asked for";
    EXPECT_EQ(v->songScrollView->ButtonCount(), 2u) << "one button per catalogue song of the list";

    LoginAs("me");
    // LoginAs passes the screen by, so the end of the login is reported by hand. No login view
    // took part, hence the null.
    v->OnLoginFinished(nullptr);
    EXPECT_TRUE(v->HasLeaderboard());
    EXPECT_TRUE(v->leaderboardObject->activeSelf());
    EXPECT_FALSE(v->noLeaderboardObject->activeSelf());
    EXPECT_EQ(Rows(v), std::vector<std::string>{"ann"});
}

TEST_F(LeaderboardViewTest, SigningInFromThePromptShowsAndLoadsTheBoardWithoutReopening) {
    PutScore("ann", "alpha|1", 900);
    LeaderboardView* v = Open();
    ASSERT_NE(v, nullptr);
    // Goes through the button's own click event, so the template's wiring from the prompt to the
    // login view is tested too.
    v->signInButton->GetComponent<engine::Button>()->onClick.Invoke();
    ASSERT_TRUE(Settle());
    auto* login = UIManager::Instance()->GetActiveView<LoginView>(UILayer::FOREGROUND);
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->GetTemplatePath(), LeaderboardView::LOGIN_VIEW);
    // The answer is scripted before the login starts, as in LoginAs.
    impl->GoogleProvider()->ScriptSuccess("me", "Player me");
    login->OnLoginGoogle();
    // The board becomes available before the login view has finished closing, so the view manager
    // is waited for separately.
    ASSERT_TRUE(RunUntil([&] { return v->HasLeaderboard(); }));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(UIManager::Instance()->GetActiveView<LoginView>(UILayer::FOREGROUND), nullptr)
        << "the login view is closed";
    // The same pointer as before the sign-in shows that the screen stayed open and was not pushed
    // anew.
    EXPECT_EQ(UIManager::Instance()->GetActiveView<LeaderboardView>(UILayer::FOREGROUND), v);
    EXPECT_EQ(Rows(v), std::vector<std::string>{"ann"});
}

TEST_F(LeaderboardViewTest, TheFirstOpeningShowsTheFirstSongAndLaterOnesTheSongChosenLast) {
    LoginAs("me");
    // The number after the bar selects the difficulty: alpha|1 is read at NORMAL, beta|2 at HARD
    // and beta|4 at EXPERT. Each board has different names, so the rows tell which one was loaded.
    PutScore("ann", "alpha|1", 900);
    PutScore("bob", "alpha|1", 950);
    PutScore("cy", "beta|2", 500);
    PutScore("di", "beta|4", 400);
    LeaderboardView* v = Open();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(LeaderboardView::GetLastLevelName(), "alpha");
    EXPECT_EQ(LeaderboardView::GetLastDifficulty(), D::NORMAL);
    EXPECT_EQ(Tabs(v), (std::vector<D>{D::EASY, D::NORMAL, D::HARD}));
    EXPECT_EQ(v->GetSongButton()->GetLevelName(), "alpha");
    EXPECT_TRUE(v->songScrollView->GetButton("alpha")->IsHighlighted());
    // The higher score comes first, 950 before 900, although ann's entry was written first.
    EXPECT_EQ(Rows(v), (std::vector<std::string>{"bob", "ann"}));

    // beta offers no NORMAL: its default (its first) is shown.
    v->songScrollView->GetButton("beta")->OnSelect();
    EXPECT_EQ(LeaderboardView::GetLastDifficulty(), D::HARD);
    EXPECT_FALSE(v->songScrollView->GetButton("alpha")->IsHighlighted());
    EXPECT_TRUE(v->songScrollView->GetButton("beta")->IsHighlighted());
    EXPECT_EQ(Tabs(v), (std::vector<D>{D::HARD, D::EXPERT}));
    EXPECT_EQ(Rows(v), std::vector<std::string>{"cy"});
    v->SelectDifficulty(D::EXPERT);
    EXPECT_EQ(Rows(v), std::vector<std::string>{"di"});
    v->OnClose();
    ASSERT_TRUE(Settle());

    // The closed view is gone, so the pointer is replaced. The new view can know beta and EXPERT
    // only from the static values that the selections above left behind.
    v = Open();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->GetSongButton()->GetLevelName(), "beta");
    EXPECT_EQ(v->GetSongButton()->GetDifficulty(), D::EXPERT);
    EXPECT_EQ(Rows(v), std::vector<std::string>{"di"});
}

TEST_F(LeaderboardViewTest, AListStartingWithASongTheCatalogueLacksOpensOnItsFirstKnownSong) {
    // Replaces the list that SetUp made, and has to come before Open because the song is picked as
    // the screen opens. No sign-in is needed: the song row is shown either way.
    app->GenerateLevelList({"missing", "beta"});
    LeaderboardView* v = Open();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(LeaderboardView::GetLastLevelName(), "beta");
    EXPECT_EQ(LeaderboardView::GetLastDifficulty(), D::HARD) << "beta offers no NORMAL: its first";
    EXPECT_TRUE(v->GetSongButton()->gameObject()->activeSelf());
    EXPECT_EQ(v->GetSongButton()->GetLevelName(), "beta");
}

TEST_F(LeaderboardViewTest, TheFriendsBoardIsAskedForOnItsButtonAndTheShownTypeDoesNothing) {
    LoginAs("me");
    PutScore("ann", "alpha|1", 900);
    LeaderboardView* v = Open();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(Rows(v), std::vector<std::string>{"ann"});
    // Index 0 is the global board, shown first, and index 1 the friends board.
    EXPECT_TRUE(v->typeButtons[0]->IsHighlighted());
    v->typeButtons[0]->OnSelect();
    // Checked with no frame run in between, so a request started by the press would still be under
    // way.
    EXPECT_FALSE(v->leaderboard->IsRequesting()) << "the type already shown";
    v->typeButtons[1]->OnSelect();
    EXPECT_EQ(v->GetLeaderboardType(), Leaderboard::LeaderboardType::FRIEND);
    EXPECT_TRUE(v->typeButtons[1]->IsHighlighted());
    EXPECT_FALSE(v->typeButtons[0]->IsHighlighted());
    EXPECT_TRUE(Rows(v).empty()) << "ann is no friend, and the player has no score yet";
}

TEST_F(LeaderboardViewTest, AnEmptyLevelListShowsAnEmptyScreenAndAsksForNothing) {
    LoginAs("me");
    // The last song name was cleared in SetUp and there is no song to put in its place, so it must
    // still be empty after opening.
    app->GenerateLevelList({});
    LeaderboardView* v = Open();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(LeaderboardView::GetLastLevelName(), "");
    EXPECT_EQ(v->songScrollView->ButtonCount(), 0u);
    EXPECT_FALSE(v->GetSongButton()->gameObject()->activeSelf());
    EXPECT_TRUE(Tabs(v).empty());
    // A few frames give a request that starts late the chance to show itself.
    for (int i = 0; i < 3; i++) platform->Tick();
    EXPECT_FALSE(v->leaderboard->IsRequesting());
    EXPECT_TRUE(Rows(v).empty());
    // Changing the board type is another way to start a request, and without a song it must not do
    // so either.
    v->typeButtons[1]->OnSelect();
    EXPECT_FALSE(v->leaderboard->IsRequesting());
}

TEST_F(LeaderboardViewTest, PlayingFromTheSongRowClosesTheScreenAndTheSelectionStartsTheSong) {
    // The level selection is opened first and lies under the leaderboard, since it is the view
    // that starts the song once the leaderboard has closed.
    game->ShowLevelSelection();
    ASSERT_TRUE(Settle());
    LeaderboardView* v = Open();
    ASSERT_NE(v, nullptr);
    v->Select("beta", D::EXPERT, true);
    // The difficulty is taken over at once, while the start of the level needs the frames run
    // below.
    EXPECT_EQ(app->GetActiveDifficulty(), D::EXPERT);
    ASSERT_TRUE(RunUntilState(Game::State::RUN));
    EXPECT_EQ(app->GetLevelName(), "beta");
    EXPECT_EQ(UIManager::Instance()->GetActiveView<LeaderboardView>(UILayer::FOREGROUND), nullptr);
}

}  // namespace
