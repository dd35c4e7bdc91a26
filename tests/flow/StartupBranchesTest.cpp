// The flow controller's start-up branches, from the saved sign-in state and the campaign's
// progress, with the shipped views and a record kept on the device.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Routine.h"
#include "flow/Game.h"
#include "shell/views/UIManager.h"
#include "support/HeadlessGame.h"
#include "support/LocalRecord.h"

namespace {

using Orvane::Accounts::AccountManager;
using SignIn = AccountManager::SignInState;

struct Branch {
    const char* name;
    SignIn signIn;
    Game::State state;
    const char* topView;  // the foreground's top view once the branch has ended
};

class StartupBranchesTest : public testsupport::HeadlessGameTest,
                            public ::testing::WithParamInterface<Branch> {
protected:
    StartupBranchesTest() : HeadlessGameTest("startup-branches") {}
    void SetUp() override {
        HeadlessGameTest::SetUp();
        MakeFlow({{"demo_song_1", "demo_song_1"}, {"demo_song_2", "demo_song_2"}}, true);
        accounts = testsupport::BindLocalRecord();
        app->GenerateLevelList({"demo_song_1", "demo_song_2"});
    }
    std::string TopView() const {
        UIView* top = nullptr;
        for (UIView* v : UIManager::Instance()->GetViews(UILayer::FOREGROUND)) top = v;
        return top ? top->GetTemplatePath() : std::string();
    }
    AccountManager* accounts = nullptr;
};

TEST_P(StartupBranchesTest, OpensItsFirstScreen) {
    const Branch& b = GetParam();
    accounts->SetSignInState(b.signIn);
    engine::RoutineHandle startup = game->StartRoutine(game->Startup());
    ASSERT_TRUE(RunUntil([&] { return !startup.IsRunning() && UIManager::Instance()->IsReady(); }));
    EXPECT_EQ(game->GetState(), b.state);
    EXPECT_EQ(TopView(), b.topView);
}

INSTANTIATE_TEST_SUITE_P(Branches, StartupBranchesTest,
                         ::testing::Values(Branch{"FirstRun", SignIn::UNKNOWN, Game::State::LOGIN,
                                                  "UI/Views/Login"},
                                           Branch{"Guest", SignIn::GUEST, Game::State::RUN, "UI/Views/HUD"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
