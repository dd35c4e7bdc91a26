// The flow controller's start-up branches, from the saved sign-in state and the campaign's
// progress, with the shipped views: on a record kept on the device only, or over the
// embedded cloud with a scripted sign-in provider.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Routine.h"
#include "engine/online/Cloud.h"
#include "engine/online/CloudSettings.h"
#include "engine/online/LocalSignInProvider.h"
#include "flow/Game.h"
#include "screens/login/LoginView.h"
#include "services/accounts/AccountManagerAndroidImpl.h"
#include "services/accounts/FirebaseUserDatabase.h"
#include "services/accounts/UserData.h"
#include "shell/views/UIManager.h"
#include "support/HeadlessGame.h"
#include "support/LocalRecord.h"
#include "support/LocalSignIn.h"

namespace {

using namespace Orvane::Accounts;
using SignIn = AccountManager::SignInState;

// SetUp lists both songs as levels in this order, and CompleteCampaign wins exactly two, so
// another song here means changing its loop count as well.
constexpr const char* kSongs[] = {"demo_song_1", "demo_song_2"};

// A test first calls UseDeviceOnly or UseCloud, since accounts is null until one of them has run,
// then prepares its record, sets the sign-in state and runs the start-up. The helpers and fields
// are public because the arrange functions of the table work on the fixture from outside it.
class StartupBranchesTest : public testsupport::HeadlessGameTest {
public:
    StartupBranchesTest() : HeadlessGameTest("startup-branches") {}

protected:
    void SetUp() override {
        HeadlessGameTest::SetUp();
        MakeFlow({{kSongs[0], kSongs[0]}, {kSongs[1], kSongs[1]}}, true);
        app->GenerateLevelList({kSongs[0], kSongs[1]});
    }
    void TearDown() override {
        // Answers of the cloud's worker still on their way land before it goes.
        for (int i = 0; i < 5; i++) platform->Tick();
        // The account manager holds a raw pointer to the cloud from UseCloud, so the cloud is
        // destroyed only after the base class has torn the game down.
        HeadlessGameTest::TearDown();
        cloud.reset();
    }

public:
    using testsupport::HeadlessGameTest::app;
    void UseDeviceOnly() { accounts = testsupport::BindLocalRecord(); }
    void UseCloud() {
        engine::online::CloudSettings settings;
        settings.dataFolder = data->path();
        cloud = std::make_unique<engine::online::Cloud>(settings);
        accounts = AccountManager::Create();
        accounts->SetCloud(cloud.get());
        auto impl = std::make_unique<AccountManagerAndroidImpl>();
        // The raw pointer is taken before the move below hands the object over. It is how a test
        // reaches the provider to script its answer.
        android = impl.get();
        engine::RoutineHandle init = accounts->StartRoutine(
            accounts->Init(std::move(impl), std::make_unique<FirebaseUserDatabase<UserData>>()));
        ASSERT_TRUE(RunUntil([&] { return !init.IsRunning(); }));
        ASSERT_NE(android->GoogleProvider(), nullptr);
    }
    // An account of that Google identity whose cloud record holds `coins`.
    void MakeCloudAccount(const std::string& identity, int coins) {
        engine::online::LocalSignInProvider provider(cloud->file(), engine::online::Providers::kGoogle);
        // The record is written through an app of its own name, which signs out at the end, so the
        // game still has to sign in by itself.
        engine::online::CloudApp& maker = cloud->App("Maker");
        const std::string uid = testsupport::SignInAs(provider, maker, identity, [&](const auto& task) {
            EXPECT_TRUE(RunUntil([&] { return task.IsDone(); }));
            return task;
        });
        ASSERT_FALSE(uid.empty());
        // For 90 coins the text comes out as {"v":5,"c":90}; the closing brace is added after the
        // number.
        auto put =
            maker.database().SetRawJsonValue("users/" + uid, R"({"v":5,"c":)" + std::to_string(coins) + "}");
        ASSERT_TRUE(RunUntil([&] { return put.IsDone(); }));
        // IsDone only ends the wait; this check tells a written record from a failed write.
        ASSERT_TRUE(put.IsCompleted()) << put.Error();
        maker.auth().SignOut();
    }
    // Every campaign level won, as the win screen leaves it: saved, and the cursor past the end.
    void CompleteCampaign() {
        for (int i = 0; i < 2; i++) {
            app->SaveLevel();
            app->NextLevel();
        }
        app->UpdateLevelList();
        // Guards the precondition: with a level still unplayed, start-up would have something to
        // run and the tests of a finished campaign would prove nothing.
        ASSERT_FALSE(app->HasUnplayedLevel());
    }

    // The last view of the foreground list is the top one. An empty foreground gives an empty
    // string, which matches no expected path.
    std::string TopView() const {
        UIView* top = nullptr;
        for (UIView* v : UIManager::Instance()->GetViews(UILayer::FOREGROUND)) top = v;
        return top ? top->GetTemplatePath() : std::string();
    }
    // Looks through the whole layer, so it also finds a view covered by another, which TopView
    // cannot report.
    bool Shows(const std::string& path) const {
        for (UIView* v : UIManager::Instance()->GetViews(UILayer::FOREGROUND))
            if (v->GetTemplatePath() == path) return true;
        return false;
    }
    ::testing::AssertionResult RunStartup() {
        // The end of the routine is not enough: the views are compared only once the UI manager is
        // ready too.
        engine::RoutineHandle startup = game->StartRoutine(game->Startup());
        return RunUntil([&] { return !startup.IsRunning() && UIManager::Instance()->IsReady(); });
    }

    std::unique_ptr<engine::online::Cloud> cloud;
    AccountManager* accounts = nullptr;
    // Not owned, and set by UseCloud alone, so only rows with withCloud true may use it in their
    // arrange step.
    AccountManagerAndroidImpl* android = nullptr;
};

struct Branch {
    const char* name;
    bool withCloud;
    SignIn signIn;
    // Runs once the accounts exist and before the sign-in state is set. It must hold a callable,
    // as calling an empty std::function throws; rows with nothing to prepare pass Nothing.
    std::function<void(StartupBranchesTest&)> arrange;
    Game::State state;
    const char* topView;  // the foreground's top view once the branch has ended
};

class StartupBranchesTableTest : public StartupBranchesTest, public ::testing::WithParamInterface<Branch> {};

void Nothing(StartupBranchesTest&) {}

TEST_P(StartupBranchesTableTest, OpensItsFirstScreen) {
    const Branch& b = GetParam();
    if (b.withCloud)
        UseCloud();
    else
        UseDeviceOnly();
    // A failed ASSERT inside a helper returns from that helper only, so the test has to ask before
    // it goes on with a half-made setup.
    ASSERT_FALSE(HasFatalFailure());
    b.arrange(*this);
    ASSERT_FALSE(HasFatalFailure());
    // Set last, so that the start-up sees the row's state whatever the arrange step did before.
    accounts->SetSignInState(b.signIn);
    ASSERT_TRUE(RunStartup());
    EXPECT_EQ(game->GetState(), b.state);
    EXPECT_EQ(TopView(), b.topView);
}

// Each row's name ends up in the test's name, as in
// Branches/StartupBranchesTableTest.OpensItsFirstScreen/Guest, so names must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Branches, StartupBranchesTableTest,
    ::testing::Values(
        Branch{"FirstRun", false, SignIn::UNKNOWN, Nothing, Game::State::LOGIN, "UI/Views/Login"},
        Branch{"Guest", false, SignIn::GUEST, Nothing, Game::State::RUN, "UI/Views/HUD"},
        Branch{"SignedIn", true, SignIn::GOOGLE,
               [](StartupBranchesTest& t) { t.android->GoogleProvider()->ScriptSuccess("ann", "Ann"); },
               Game::State::RUN, "UI/Views/HUD"},
        Branch{"ConflictToMerge", true, SignIn::GOOGLE,
               [](StartupBranchesTest& t) {
                   // The cloud record holds 90 coins while the local record gains 40 and is marked
                   // as changed. Signing in with the same identity then meets two records, and
                   // start-up has to stop at the merge screen.
                   t.MakeCloudAccount("ann", 90);
                   t.app->AddCoin(40, true);
                   t.accounts->MarkUserDataChanged();
                   t.android->GoogleProvider()->ScriptSuccess("ann", "Ann");
               },
               Game::State::LOGIN_MERGE, "UI/Views/Merge"},
        Branch{"SilentSignInFails", true, SignIn::GOOGLE,
               [](StartupBranchesTest& t) { t.android->GoogleProvider()->ScriptFailure("nobody"); },
               Game::State::LOGIN, "UI/Views/Login"},
        Branch{"ProviderWithoutCloud", false, SignIn::GOOGLE, Nothing, Game::State::LOGIN, "UI/Views/Login"},
        Branch{"CampaignDone", false, SignIn::GUEST, [](StartupBranchesTest& t) { t.CompleteCampaign(); },
               Game::State::SELECT_LEVEL, "UI/Views/LevelSelection"}),
    [](const auto& info) { return std::string(info.param.name); });

// The screen that led to the selection must not stay open under it when nothing is left
// to play.
TEST_F(StartupBranchesTest, WithTheCampaignDoneTheLoginScreenIsClosedOnTheWayToTheSelection) {
    UseDeviceOnly();
    CompleteCampaign();
    ASSERT_FALSE(HasFatalFailure());
    // The CampaignDone row starts as GUEST and goes straight to the selection; UNKNOWN stops at
    // the login screen first, which gives this test a view that has to be closed.
    accounts->SetSignInState(SignIn::UNKNOWN);
    ASSERT_TRUE(RunStartup());
    UIView* top = nullptr;
    for (UIView* v : UIManager::Instance()->GetViews(UILayer::FOREGROUND)) top = v;
    auto* login = dynamic_cast<LoginView*>(top);
    // A null top stays null through the cast, so this catches an empty foreground as well as a
    // different view.
    ASSERT_NE(login, nullptr);
    login->OnLoginGuest();
    ASSERT_TRUE(RunUntil(
        [&] { return game->GetState() == Game::State::SELECT_LEVEL && UIManager::Instance()->IsReady(); }));
    EXPECT_EQ(TopView(), "UI/Views/LevelSelection");
    // The top view alone would look right even with the login screen still open beneath it.
    EXPECT_FALSE(Shows("UI/Views/Login"));
}

// A solo start whose load ends on the selection (the way back was asked for meanwhile)
// must not wait for a RUN that never comes.
TEST_F(StartupBranchesTest, ASoloStartEndsWhenTheLoadEndsOnTheSelection) {
    UseDeviceOnly();
    game->StartupSolo(kSongs[0], nullptr);
    ASSERT_TRUE(game->IsStartupSoloRunning());
    // Asked for with no tick run by the test since StartupSolo, so the request arrives while the
    // solo start is still running.
    game->BackToPlaylist(nullptr);
    ASSERT_TRUE(RunUntil([&] { return game->GetState() == Game::State::SELECT_LEVEL; }));
    // Reaching the selection does not show that the solo routine has ended, so its end is awaited
    // separately.
    EXPECT_TRUE(RunUntil([&] { return !game->IsStartupSoloRunning(); }));
}

}  // namespace
