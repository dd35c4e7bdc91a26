// The local sign-in providers: the dialog of accounts on this device (tapped and typed into
// through the input system, as a player would), silent sign-in, friends and the scripted mode.
#include <cctype>

#include "OnlineTestSupport.h"
#include "engine/core/Object.h"
#include "engine/online/SignInDialog.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITestSupport.h"

namespace onlinetest {
namespace {

// Drives the dialog through the event system on the UI fixture's world. The cloud gets no HTTP
// client, so every answer comes from the local file in the temporary folder.
class SignInProviderTest : public uitest::UITest {
protected:
    void SetUp() override {
        uitest::UITest::SetUp();
        Log::SetStderr(false);
        dir = MakeTempDir("dg-signin");
        ASSERT_FALSE(dir.empty());
        events = MakeEventSystem();
        CloudSettings s;
        s.dataFolder = dir;
        cloud = std::make_unique<Cloud>(s);
        provider = std::make_unique<LocalSignInProvider>(cloud->file(), Providers::kFacebook);
    }
    // The provider was built on the cloud's file and goes before it. The five frames let answers
    // still on their way arrive before the base fixture is taken down.
    void TearDown() override {
        HandOff::ResetTestHooks();
        provider.reset();
        cloud.reset();
        Tick(5);
        uitest::UITest::TearDown();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        Log::SetStderr(true);
    }

    // Returns its own argument by reference, so the result for a temporary task must be used in
    // the same expression or copied, as auto does.
    template <class T>
    const Task<T>& Wait(const Task<T>& t) {
        EXPECT_TRUE(RunUntil(*world, nullptr, [&] { return t.IsDone(); })) << "no answer in time";
        return t;
    }
    // Waits for the dialog to be on the screen.
    SignInDialog* Dialog() {
        // Polls, since the dialog need not be there when SignIn() returns. After the time limit
        // the result is null, which callers check before tapping.
        EXPECT_TRUE(RunUntil(*world, nullptr, [&] { return provider->dialog() != nullptr; })) << "no dialog";
        return provider->dialog();
    }
    // The object at a path below the dialog's root, as a game script names it after "SignInDialog/".
    Object* At(const std::string& path) {
        // Walks down one name at a time. For Panel/Cancel the first round takes Panel and moves
        // start to 6, the second finds no further slash, takes the rest and stops. A name without
        // a match makes o null, which ends the loop and is the result.
        Object* o = provider->dialog() ? provider->dialog()->gameObject() : nullptr;
        size_t start = 0;
        while (o && start <= path.size()) {
            size_t slash = path.find('/', start);
            std::string part = path.substr(start, slash == std::string::npos ? slash : slash - start);
            Object* next = nullptr;
            // Children already destroyed but not yet removed are skipped, so a closing dialog's
            // leftovers are not found. Of several live children with the same name the last one
            // wins.
            for (auto& c : o->children())
                if (!c->destroyed() && c->name() == part) next = c.get();
            o = next;
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
        return o;
    }
    void TapAt(const std::string& path) {
        Object* o = At(path);
        // This assertion leaves only TapAt: the calling test goes on with the failure recorded.
        ASSERT_NE(o, nullptr) << path;
        // Brings the layout up to date first, as the tap goes to the centre of the rectangle as it
        // is now.
        Canvas::ForceUpdateCanvases();
        Tap(o->GetComponent<RectTransform>()->WorldRect().center());
    }
    // Signs in through the dialog with a new account of that name.
    Task<ProviderSignIn> NewAccount(const std::string& name) {
        // If no dialog shows up, the task is returned unfinished, so a caller has to check
        // IsCompleted() before reading the result.
        auto t = provider->SignIn(false);
        if (!Dialog()) return t;
        // The tap puts the focus on the name field, which is where the submitted text then goes.
        // The frame after it lets the field take the text before Create is tapped.
        TapAt("Panel/NewAccount/Name");
        events->SubmitText(name);
        Tick();
        TapAt("Panel/NewAccount/Create");
        return Wait(t);
    }

    std::string dir;
    EventSystem* events = nullptr;
    std::unique_ptr<Cloud> cloud;
    std::unique_ptr<LocalSignInProvider> provider;
};

TEST_F(SignInProviderTest, ANewAccountTypedIntoTheDialogSignsIn) {
    auto t = NewAccount("Alice");
    ASSERT_TRUE(t.IsCompleted()) << t.Error();
    const ProviderSignIn& got = t.Result();
    EXPECT_EQ(got.account.displayName, "Alice");
    EXPECT_EQ(got.account.identity.size(), 15u);
    // The cast is needed because isdigit is undefined for negative char values.
    for (char c : got.account.identity) EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(c)));
    EXPECT_EQ(got.credential.provider, Providers::kFacebook);
    EXPECT_EQ(got.credential.identity, got.account.identity);
    EXPECT_EQ(got.credential.token.size(), 64u);
    // The dialog is only looked for a frame after the answer, when its removal has taken effect.
    Tick();
    EXPECT_EQ(provider->dialog(), nullptr) << "the dialog closes with its answer";
    // The credential is good for the authentication.
    auto user = Wait(cloud->DefaultApp().auth().SignInWithCredential(got.credential));
    ASSERT_TRUE(user.IsCompleted()) << user.Error();
    EXPECT_EQ(user.Result().displayName, "Alice");
}

TEST_F(SignInProviderTest, TheDialogListsTheAccountsAndATapChoosesOne) {
    auto alice = NewAccount("Alice");
    auto bob = NewAccount("Bob");
    ASSERT_TRUE(alice.IsCompleted() && bob.IsCompleted());

    auto t = provider->SignIn(false);
    SignInDialog* d = Dialog();
    ASSERT_NE(d, nullptr);
    Tick();
    // Rows are numbered from 0 in the order the accounts were made, so two accounts give Account0
    // and Account1 and nothing more.
    ASSERT_NE(At("Panel/Accounts/Account0"), nullptr);
    ASSERT_NE(At("Panel/Accounts/Account1"), nullptr);
    EXPECT_EQ(At("Panel/Accounts/Account2"), nullptr);
    EXPECT_EQ(At("Panel/Accounts/Account0/Label")->GetComponent<Text>()->text(), "Alice");
    EXPECT_EQ(At("Panel/Accounts/Account1/Label")->GetComponent<Text>()->text(), "Bob");
    EXPECT_EQ(At("Panel/Title")->GetComponent<Text>()->text(), "Facebook account");
    TapAt("Panel/Accounts/Account0");
    ASSERT_TRUE(Wait(t).IsCompleted()) << t.Error();
    EXPECT_EQ(t.Result().account.identity, alice.Result().account.identity);
    // A new token each time: the one handed out before no longer proves anything.
    EXPECT_NE(t.Result().credential.token, alice.Result().credential.token);
    EXPECT_TRUE(Wait(cloud->DefaultApp().auth().SignInWithCredential(alice.Result().credential)).IsFaulted());
    EXPECT_TRUE(Wait(cloud->DefaultApp().auth().SignInWithCredential(t.Result().credential)).IsCompleted());
}

TEST_F(SignInProviderTest, CancellingOrLosingTheDialogCancelsTheSignIn) {
    auto t = provider->SignIn(false);
    ASSERT_NE(Dialog(), nullptr);
    // A second sign-in while the dialog shows is refused; the first goes on.
    EXPECT_TRUE(Wait(provider->SignIn(false)).IsFaulted());
    TapAt("Panel/Cancel");
    EXPECT_TRUE(Wait(t).IsCanceled());
    Tick();
    EXPECT_EQ(provider->dialog(), nullptr);

    // An empty name makes no account: the dialog stays.
    auto again = provider->SignIn(false);
    ASSERT_NE(Dialog(), nullptr);
    TapAt("Panel/NewAccount/Create");
    // A few frames give a wrongly accepted empty name the chance to finish the task.
    Tick(3);
    EXPECT_FALSE(again.IsDone());
    // Destroying the object from outside must still end the task, or whoever waits for the sign-in
    // would wait forever.
    Object::Destroy(provider->dialog()->gameObject());  // gone with its scene, say
    EXPECT_TRUE(Wait(again).IsCanceled());
}

TEST_F(SignInProviderTest, SilentSignInTakesTheRememberedAccountUntilSignOut) {
    EXPECT_TRUE(Wait(provider->SignIn(true)).IsFaulted()) << "nothing remembered yet";
    auto alice = NewAccount("Alice");
    auto bob = NewAccount("Bob");
    Tick();
    auto silent = Wait(provider->SignIn(true));
    ASSERT_TRUE(silent.IsCompleted()) << silent.Error();
    // The remembered account is the last one signed in, Bob, and not the first one made.
    EXPECT_EQ(silent.Result().account.identity, bob.Result().account.identity);
    EXPECT_EQ(provider->dialog(), nullptr) << "a silent sign-in shows nothing";
    auto friends = Wait(provider->FriendIdentities(50));
    ASSERT_TRUE(friends.IsCompleted());
    EXPECT_TRUE(friends.Result().empty()) << "no friends until marked";

    // Signing out forgets the account, so the silent sign-in faults again and so does the friends
    // request, which needs someone signed in.
    provider->SignOut();
    EXPECT_TRUE(Wait(provider->SignIn(true)).IsFaulted());
    EXPECT_TRUE(Wait(provider->FriendIdentities(50)).IsFaulted());
}

// Alice, Bob and Carl on this device; Carl, signing in, marks Alice as a friend, then Bob
// instead. Friendship goes both ways, and a dialog left untouched changes nothing.
TEST_F(SignInProviderTest, FriendsAreMarkedInTheDialog) {
    const std::string alice = NewAccount("Alice").Result().account.identity;
    const std::string bob = NewAccount("Bob").Result().account.identity;
    const std::string carl = NewAccount("Carl").Result().account.identity;
    // Taps the Friend marks first and the account's row last, because the row tap ends the dialog.
    // The marks then count for the account chosen by that row. Rows: Account0 is Alice, Account1
    // Bob, Account2 Carl.
    auto signInMarking = [&](const std::string& row, std::vector<std::string> marks) {
        auto t = provider->SignIn(false);
        if (!Dialog()) return;
        for (auto& m : marks) TapAt("Panel/Accounts/" + m + "/Friend");
        Tick();
        TapAt("Panel/Accounts/" + row);
        ASSERT_TRUE(Wait(t).IsCompleted());
    };
    signInMarking("Account2", {"Account0"});
    EXPECT_EQ(Wait(provider->FriendIdentities(50)).Result(), std::vector<std::string>{alice});
    // Alice signs in without touching a mark and still finds Carl, since his marking her was
    // stored for both.
    signInMarking("Account0", {});
    EXPECT_EQ(Wait(provider->FriendIdentities(50)).Result(), std::vector<std::string>{carl}) << "both ways";
    // Alice is tapped twice and ends unmarked, Bob once and ends marked. That set replaces Carl's
    // earlier list of Alice alone.
    signInMarking("Account2", {"Account0", "Account1", "Account0"});  // Alice marked, then unmarked
    EXPECT_EQ(Wait(provider->FriendIdentities(50)).Result(), std::vector<std::string>{bob});
    EXPECT_TRUE(Wait(provider->FriendIdentities(0)).Result().empty());

    // The silent sign-in itself succeeds with these permissions; only the later request for
    // friends is refused.
    auto asked = provider->SignIn(true, {"public_profile", "email"});
    ASSERT_TRUE(Wait(asked).IsCompleted());
    EXPECT_TRUE(Wait(provider->FriendIdentities(50)).IsFaulted()) << "asked without \"user_friends\"";
}

TEST_F(SignInProviderTest, ScriptedOutcomesComeInTheirOrderWithoutADialog) {
    // Each SignIn() call takes the next outcome, whether silent or not: the silent second call
    // gets the cancel. Four outcomes for five calls leave the last one with nothing.
    provider->ScriptSuccess("555", "Scripted");
    provider->ScriptCancel();
    provider->ScriptFailure("provider down");
    // No name is given here, so the display name has to come from the account made by the first
    // outcome.
    provider->ScriptSuccess("555");
    provider->ScriptFriends({"1", "2"});
    auto a = Wait(provider->SignIn(false));
    auto b = Wait(provider->SignIn(true));
    auto c = Wait(provider->SignIn(false));
    auto d = Wait(provider->SignIn(false));
    auto e = Wait(provider->SignIn(false));
    EXPECT_EQ(provider->dialog(), nullptr);
    ASSERT_TRUE(a.IsCompleted()) << a.Error();
    EXPECT_EQ(a.Result().account.identity, "555");
    EXPECT_EQ(a.Result().account.displayName, "Scripted");
    EXPECT_TRUE(b.IsCanceled());
    EXPECT_EQ(c.Error(), "provider down");
    ASSERT_TRUE(d.IsCompleted());
    EXPECT_EQ(d.Result().account.displayName, "Scripted") << "a known identity keeps its account";
    EXPECT_TRUE(e.IsFaulted()) << "an empty script is a test's mistake, told loudly";
    // The scripted friends are kept apart from the queue of outcomes, so they are still answered
    // after it has run out.
    EXPECT_EQ(Wait(provider->FriendIdentities(50)).Result(), (std::vector<std::string>{"1", "2"}));
    // A scripted sign-in hands out a credential that the authentication accepts, just like one
    // from the dialog.
    EXPECT_TRUE(Wait(cloud->DefaultApp().auth().SignInWithCredential(d.Result().credential)).IsCompleted());
}

}  // namespace
}  // namespace onlinetest
