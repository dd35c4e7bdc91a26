// The login and merge screens from their shipped templates, over the embedded cloud with a
// scripted sign-in: one sign-in at a time, an end that runs once, handlers that answer after
// the view has gone, a failure that leaves the view open, and the merge screen's balances.
#include <gtest/gtest.h>

#include <memory>

#include "engine/online/Cloud.h"
#include "engine/online/CloudSettings.h"
#include "screens/login/LoginView.h"
#include "screens/login/MergeView.h"
#include "services/accounts/AccountManagerAndroidImpl.h"
#include "services/accounts/FirebaseUserDatabase.h"
#include "services/accounts/UserData.h"
#include "shell/views/UIManager.h"
#include "support/HeadlessGame.h"

namespace {

using namespace Orvane::Accounts;

// Sets up a flow, an embedded cloud and an account manager, with nobody signed in. The tests
// script the Google provider's answer and then press the view's buttons.
class LoginViewTest : public testsupport::HeadlessGameTest {
protected:
    LoginViewTest() : HeadlessGameTest("login-view") {}
    void SetUp() override {
        HeadlessGameTest::SetUp();
        MakeFlow({{"demo_song_1", "demo_song_1"}}, true);
        engine::online::CloudSettings settings;
        settings.dataFolder = data->path();
        cloud = std::make_unique<engine::online::Cloud>(settings);
        accounts = AccountManager::Create();
        accounts->SetCloud(cloud.get());
        auto impl = std::make_unique<AccountManagerAndroidImpl>();
        // Taken before Init receives ownership, so that the tests can reach the provider.
        android = impl.get();
        engine::RoutineHandle init = accounts->StartRoutine(
            accounts->Init(std::move(impl), std::make_unique<FirebaseUserDatabase<UserData>>()));
        ASSERT_TRUE(RunUntil([&] { return !init.IsRunning(); }));
        // The tests script this provider without checking it themselves, so a missing one has to
        // stop them here.
        ASSERT_NE(android->GoogleProvider(), nullptr);
    }
    // The account manager holds a raw pointer to the cloud, so the last frames and the game's
    // teardown run while the cloud still exists.
    void TearDown() override {
        for (int i = 0; i < 5; i++) platform->Tick();
        HeadlessGameTest::TearDown();
        cloud.reset();
    }
    template <class T>
    T* Push(const std::string& path) {
        // The callback writes to this local, so the method must not return before the push has
        // ended. A view of another type comes back as null.
        UIView* pushed = nullptr;
        UIManager::Instance()->PushView(path, UILayer::FOREGROUND, [&](UIView* v) { pushed = v; });
        EXPECT_TRUE(RunUntil([&] { return pushed && UIManager::Instance()->IsReady(); }));
        return dynamic_cast<T*>(pushed);
    }
    // The end callback only counts and doesn't close the view, so tests can go on pressing buttons
    // after the end. It keeps a reference to the counter, which must therefore outlive the view's
    // use of it.
    LoginView* PushLogin(int& ends) {
        auto* login = Push<LoginView>("UI/Views/Login2");
        if (login) login->Init([&ends](LoginView*) { ends++; });
        return login;
    }

    std::unique_ptr<engine::online::Cloud> cloud;
    AccountManager* accounts = nullptr;
    AccountManagerAndroidImpl* android = nullptr;
};

TEST_F(LoginViewTest, WhileASignInRunsOtherTapsAndTheCloseAreIgnoredAndTheEndRunsOnce) {
    int ends = 0;
    LoginView* login = PushLogin(ends);
    ASSERT_NE(login, nullptr);
    android->GoogleProvider()->ScriptSuccess("ann", "Ann");
    login->OnLoginGoogle();
    ASSERT_TRUE(login->IsLoggingIn());
    // A second Google tap, a guest tap and a close, all with no frame in between, so the first
    // sign-in is still under way for each.
    login->OnLoginGoogle();
    login->OnLoginGuest();
    login->Cancel();
    EXPECT_EQ(ends, 0) << "the close must wait for the sign-in";
    EXPECT_TRUE(login->loadingPanel->activeSelf());
    ASSERT_TRUE(RunUntil([&] { return ends > 0; }));
    EXPECT_EQ(accounts->GetSignInState(), AccountManager::SignInState::GOOGLE);
    // The sign-in has ended but the view is still there. A close or a guest tap now must neither
    // run the callback again nor replace the Google account.
    login->Cancel();
    login->OnLoginGuest();
    // Gives a wrongly started second end the time to arrive before the count is checked.
    for (int i = 0; i < 5; i++) platform->Tick();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(accounts->GetSignInState(), AccountManager::SignInState::GOOGLE)
        << "no guest sign-in after the end";
}

TEST_F(LoginViewTest, AFailedSignInLeavesTheViewOpenForAnotherTry) {
    int ends = 0;
    LoginView* login = PushLogin(ends);
    ASSERT_NE(login, nullptr);
    android->GoogleProvider()->ScriptFailure("no network");
    login->OnLoginGoogle();
    // Waits for the attempt to end and not for the callback, which a failure must not run.
    ASSERT_TRUE(RunUntil([&] { return !login->IsLoggingIn(); }));
    EXPECT_EQ(ends, 0);
    EXPECT_FALSE(login->loadingPanel->activeSelf());
    // Shows that the view accepts another try. The guest sign-in ends within the call, so the
    // count is checked without running a frame.
    login->OnLoginGuest();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(accounts->GetSignInState(), AccountManager::SignInState::GUEST);
}

TEST_F(LoginViewTest, ASignInThatAnswersAfterTheViewHasGoneFindsItGone) {
    int ends = 0;
    LoginView* login = PushLogin(ends);
    ASSERT_NE(login, nullptr);
    android->GoogleProvider()->ScriptSuccess("ann", "Ann");
    login->OnLoginGoogle();
    // The view goes while its sign-in is running. The account manager's flow continues without it,
    // so the handlers must notice that the view is gone. The raw pointer is not used after this.
    engine::Object::Destroy(login->gameObject());
    ASSERT_TRUE(RunUntil([&] { return !accounts->IsFlowRunning(); }));
    EXPECT_EQ(ends, 0);
}

TEST_F(LoginViewTest, WithoutAnEndCallbackTheViewClosesItself) {
    auto* login = Push<LoginView>("UI/Views/Login2");
    ASSERT_NE(login, nullptr);
    // Becomes empty when the view is destroyed, which is how the test sees that it closed. Init
    // was not called, so there is no callback to leave the closing to.
    engine::Ref<LoginView> ref(login);
    login->OnLoginGuest();
    ASSERT_TRUE(RunUntil([&] { return !ref && UIManager::Instance()->IsReady(); }));
}

TEST_F(LoginViewTest, TheMergeViewShowsBothBalancesAndZeroForAnAbsentCloudRecord) {
    // Only the local balance is set. Nobody has signed in, so there is no cloud record and its
    // side must read zero.
    app->AddCoin(120, true);
    auto* merge = Push<MergeView>("UI/Views/Merge");
    ASSERT_NE(merge, nullptr);
    int ends = 0;
    merge->Init([&ends](MergeView*) { ends++; });
    EXPECT_EQ(merge->coinLocalText->text(), "120");
    EXPECT_EQ(merge->coinRemoteText->text(), "0");
    merge->SelectLocal();
    // The first choice ended the view, so choosing the other side afterwards must not run the
    // callback again.
    merge->SelectRemove();
    EXPECT_EQ(ends, 1);
}

}  // namespace
