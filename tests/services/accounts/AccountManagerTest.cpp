// The account manager's flows over the scripted local providers: guest, provider sign-in,
// an account that already has a record, the device/cloud conflict settled both ways, a
// linked provider that belongs to another account, and failures and cancels at each step.
// A sign-in whose read of the account's record fails writes nothing and ends signed out.
#include <gtest/gtest.h>

#include "AccountsRig.h"
#include "engine/online/Auth.h"
#include "services/accounts/AccountManager.h"
#include "services/accounts/AccountManagerAndroidImpl.h"
#include "services/accounts/FirebaseUserDatabase.h"
#include "services/accounts/UserData.h"

namespace accountstest {
namespace {

using Orvane::OfflineData;
using namespace Orvane::Accounts;
using State = AccountManager::SignInState;
using Conflict = AccountManager::DataConflictType;

// Runs an AccountManager, with a real record store behind it, against scripted sign-in providers
// and a local cloud. The fixture starts the manager over a set of preferences and a cloud; Login
// and Link start a flow through Run, which ticks the world until a callback fires and reports it
// as an Outcome. Provider answers and faults have to be queued before the flow starts, because the
// flow uses them up as it goes. A test then compares the manager's state, the saved preferences
// and the cloud record, which is read through a separate app so that the check does not disturb
// the game's own user.
enum class Outcome { None, Success, Failure, Merge };

const char* Name(Outcome o) {
    switch (o) {
        case Outcome::Success:
            return "success";
        case Outcome::Failure:
            return "failure";
        case Outcome::Merge:
            return "merge";
        default:
            return "none";
    }
}

class AccountManagerTest : public AccountsRig {
protected:
    // The rig comes first: Start needs its data folder for the cloud and its world to tick the
    // Init routine.
    void SetUp() override {
        AccountsRig::SetUp();
        Start(false);
    }
    // Separate from SetUp so that a test can plant saved preferences first, or open a cloud whose
    // services are unavailable.
    void Start(bool unavailable) {
        OpenCloud(unavailable);
        am = AccountManager::Create();
        am->SetCloud(cloud.get());
        // Friends are the friend tests'; here the first read of a sign-in is the record's,
        // which the cases make fail.
        am->allowFriends = false;
        auto i = std::make_unique<AccountManagerAndroidImpl>();
        // The plain pointer is taken before ownership goes to Init. The tests reach the scripted
        // providers through it, so it is good only while the manager keeps this implementation.
        impl = i.get();
        engine::RoutineHandle h =
            am->StartRoutine(am->Init(std::move(i), std::make_unique<FirebaseUserDatabase<UserData>>()));
        // Init is a routine that needs frames to finish. The handle tells only that it ended, so
        // IsInitialised is checked as well.
        ASSERT_TRUE(RunUntil([&] { return !h.IsRunning(); }));
        ASSERT_TRUE(am->IsInitialised());
    }
    // Gives a table row empty preferences and an empty cloud, since TearDown drops the world, the
    // cloud and the data folder. The pointers am and impl are set anew by Start, so a reference
    // got from Google(), Record() or the cloud before this call must not be used after it.
    void Restart() {
        TearDown();
        AccountsRig::SetUp();
        Start(false);
    }

    LocalSignInProvider& Google() { return *impl->GoogleProvider(); }
    LocalSignInProvider& Facebook() { return *impl->FacebookProvider(); }
    UserData& Record() { return *am->GetUserData<UserData>(); }
    // The mark matters as much as the coins: it raises the record's version and saves it, and that
    // is how a changed guest is told from an untouched one when an account's record turns up.
    void GuestCoins(int coins) {
        Record().AddCoin(coins);
        am->MarkUserDataChanged();
    }

    // Runs a flow to its callback; exactly one is called, and no other follows.
    Outcome Run(const std::function<void(AccountManager::Action, AccountManager::Action,
                                         AccountManager::Action)>& start,
                bool withMerge = true) {
        int calls = 0;
        Outcome got = Outcome::None;
        auto on = [&](Outcome o) {
            // The outcome is captured by copy, because it is a parameter of the outer lambda and
            // is gone when the callback fires. The counter and the result belong to Run and are
            // shared by the three callbacks.
            return [&calls, &got, o] {
                calls++;
                got = o;
            };
        };
        // Without a merge callback an empty action is passed, which is how the linking test plays
        // a caller that cannot ask the player.
        start(on(Outcome::Success), on(Outcome::Failure),
              withMerge ? on(Outcome::Merge) : AccountManager::Action{});
        EXPECT_TRUE(RunUntil([&] { return calls > 0; }));
        // Five more frames give a stray second callback time to arrive before the count is
        // checked.
        for (int i = 0; i < 5; i++) world->Tick();
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(am->IsFlowRunning());
        return got;
    }
    // After Merge the conflict is still open: the manager holds both records until SetMergeResult
    // is called.
    Outcome Login(State s, bool silent = false) {
        return Run([&](auto ok, auto fail, auto merge) { am->Login(s, silent, ok, fail, merge); });
    }
    Outcome Link(State s, bool withMerge = true) {
        return Run([&](auto ok, auto fail, auto merge) { am->Link(s, false, ok, fail, merge); }, withMerge);
    }

    // An account of that provider identity, made beside the game's, with a record or none.
    std::string MakeAccount(const std::string& identity, const std::string& provider,
                            const std::string& record) {
        // An app of its own has its own signed-in user, so making an account here leaves the
        // manager's user alone.
        CloudApp& maker = cloud->App("Maker");
        const std::string uid = SignIn(maker, identity, provider);
        // Written before the sign-out, while the app still acts as the record's owner.
        if (!record.empty()) PutCloudRecord(maker, uid, record);
        maker.auth().SignOut();
        return uid;
    }
    // The coins of that identity's record in the cloud; nothing when it has none.
    std::optional<int> CloudCoins(const std::string& identity, const std::string& provider) {
        CloudApp& checker = cloud->App("Checker");
        // The check signs in as the identity itself, because a record cannot be read by another
        // account. An identity the game never got to sign in can be asked about too and simply has
        // no record.
        const std::string uid = SignIn(checker, identity, provider);
        // This read is queued behind uploads the game started without waiting, so a change marked
        // just before the call is counted.
        const std::string raw = CloudRecord(checker, uid);
        checker.auth().SignOut();
        if (raw.empty()) return std::nullopt;
        auto d = UserData::FromJson(raw);
        // A record that exists but cannot be read gives -1, which no case expects, so it cannot
        // pass for a missing one.
        return d ? std::optional<int>(d->coin) : std::optional<int>(-1);
    }
    // Asks the auth the manager uses at the moment. After a switch to another account that is the
    // second app's, not the default one's.
    std::string MainUser() const { return am->GetFirebaseAuth() ? am->GetFirebaseAuth()->UserId() : ""; }

    // Neither pointer is owned here. Start replaces both.
    AccountManager* am = nullptr;
    AccountManagerAndroidImpl* impl = nullptr;
};

TEST_F(AccountManagerTest, AGuestSignsInAtOnce) {
    EXPECT_EQ(am->GetSignInState(), State::UNKNOWN) << "nothing saved yet";
    bool ok = false;
    am->Login(
        State::GUEST, false, [&] { ok = true; }, nullptr, nullptr);
    // No frame has been run since Login, so the flag can only have been set inside the call.
    EXPECT_TRUE(ok) << "synchronously";
    // The state is saved as the enum's number: 1 for GUEST, and 0 for UNKNOWN as the logout test
    // shows.
    EXPECT_EQ(OfflineData::GetInt("sign_in_state", -1), 1);
    EXPECT_FALSE(am->HasLoggedIn());
    EXPECT_EQ(am->GetUserId(), "");
    bool called = false;
    am->Login(
        State::UNKNOWN, false, [&] { called = true; }, [&] { called = true; }, [&] { called = true; });
    EXPECT_FALSE(called) << "UNKNOWN starts nothing";
}

TEST_F(AccountManagerTest, SignInFlows) {
    struct Case {
        const char* name;
        State state;
        bool silent;
        std::function<void()> arrange;
        Outcome expected;
        State stateAfter;
        // The device's coins once the flow has ended, with a merge still unanswered.
        int localCoins;
        std::optional<int> cloudCoins;  // of the identity below
        // The defaults suit the Google rows. The Facebook row names its own identity, so that the
        // cloud check looks at the right account.
        const char* identity = "ann";
        const char* provider = Providers::kGoogle;
    };
    // Looked up at each use, not kept as references, because Restart replaces the cloud before
    // every row's arrange runs.
    auto db = [&]() -> Database& { return cloud->DefaultApp().database(); };
    auto authOf = [&]() -> Auth& { return cloud->DefaultApp().auth(); };
    const Case cases[] = {
        {"a new account adopts the guest's record", State::GOOGLE, false,
         [&] {
             GuestCoins(40);
             Google().ScriptSuccess("ann");
         },
         Outcome::Success, State::GOOGLE, 40, 40},
        {"a new account, the guest unchanged", State::GOOGLE, false, [&] { Google().ScriptSuccess("ann"); },
         Outcome::Success, State::GOOGLE, 0, 0},
        {"an unchanged guest takes the account's record", State::GOOGLE, false,
         [&] {
             // The guest was not changed, so there is nothing to lose and the account's 90 coins
             // replace the device's 0 without a question.
             MakeAccount("ann", Providers::kGoogle, R"({"v":5,"c":90})");
             Google().ScriptSuccess("ann");
         },
         Outcome::Success, State::GOOGLE, 90, 90},
        {"a changed guest meets the account's record", State::GOOGLE, false,
         [&] {
             MakeAccount("ann", Providers::kGoogle, R"({"v":5,"c":90})");
             // The mark makes the guest's version 1 against the account's 5. The higher version
             // does not decide here: a guest's changes have no owner yet, so the player is asked,
             // and until then the device keeps 40 and the cloud 90.
             GuestCoins(40);
             Google().ScriptSuccess("ann");
         },
         Outcome::Merge, State::GOOGLE, 40, 90},
        {"the provider is cancelled", State::GOOGLE, false, [&] { Google().ScriptCancel(); },
         Outcome::Failure, State::UNKNOWN, 0, std::nullopt},
        {"the provider fails", State::GOOGLE, false, [&] { Google().ScriptFailure("no network"); },
         Outcome::Failure, State::UNKNOWN, 0, std::nullopt},
        {"the sign-in is refused", State::GOOGLE, false,
         [&] {
             Google().ScriptSuccess("ann");
             // The provider answers well and the cloud's own sign-in fails after it, a later step
             // than in the two rows above.
             authOf().faults().FailNext("refused");
         },
         Outcome::Failure, State::UNKNOWN, 0, std::nullopt},
        {"the sign-in is cancelled", State::GOOGLE, false,
         [&] {
             Google().ScriptSuccess("ann");
             authOf().faults().CancelNext();
         },
         Outcome::Failure, State::UNKNOWN, 0, std::nullopt},
        {"a failed read writes nothing over the account's record", State::GOOGLE, false,
         [&] {
             MakeAccount("ann", Providers::kGoogle, R"({"v":5,"c":90})");
             GuestCoins(40);
             Google().ScriptSuccess("ann");
             // Were this failure taken for "no record", the guest's 40 coins would be uploaded
             // over the account's 90. Both copies must come out as they were.
             db().faults().FailNext("timed out");
         },
         Outcome::Failure, State::UNKNOWN, 40, 90},
        {"a failed read makes no record for a new account", State::GOOGLE, false,
         [&] {
             GuestCoins(40);
             Google().ScriptSuccess("ann");
             // The same failure with no record to protect: the cloud must still be empty
             // afterwards, as the flow cannot know that it was.
             db().faults().FailNext("timed out");
         },
         Outcome::Failure, State::UNKNOWN, 40, std::nullopt},
        {"a cancelled read writes nothing", State::GOOGLE, false,
         [&] {
             MakeAccount("ann", Providers::kGoogle, R"({"v":1,"c":90})");
             Google().ScriptSuccess("ann");
             db().faults().CancelNext();
         },
         Outcome::Failure, State::UNKNOWN, 0, 90},
        {"a silent sign-in that finds nobody asks the player", State::GOOGLE, true,
         [&] {
             // Scripted answers are used in order. The first meets the silent try, the second the
             // try that asks the player.
             Google().ScriptFailure("nobody remembered");
             Google().ScriptSuccess("ann");
         },
         Outcome::Success, State::GOOGLE, 0, 0},
        {"a silent sign-in, then the player cancels", State::GOOGLE, true,
         [&] {
             Google().ScriptFailure("nobody remembered");
             Google().ScriptCancel();
         },
         Outcome::Failure, State::UNKNOWN, 0, std::nullopt},
        {"facebook", State::FACEBOOK, false,
         [&] {
             GuestCoins(3);
             Facebook().ScriptSuccess("fb-ann");
         },
         Outcome::Success, State::FACEBOOK, 3, 3, "fb-ann", Providers::kFacebook},
        {"google play has no provider here", State::GOOGLE_PLAY, false, [] {}, Outcome::Failure,
         State::UNKNOWN, 0, std::nullopt},
        {"apple has no provider here", State::APPLE, false, [] {}, Outcome::Failure, State::UNKNOWN, 0,
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        // Starting as a guest gives the failing rows a state to lose: they expect UNKNOWN, so a
        // flow that left GUEST in place would be noticed.
        am->LoginGuest();
        c.arrange();
        // Names make a mismatch readable, and the std::string on one side makes this compare text,
        // not two char pointers.
        EXPECT_EQ(Name(Login(c.state, c.silent)), std::string(Name(c.expected)));
        EXPECT_EQ(am->GetSignInState(), c.stateAfter);
        EXPECT_EQ(OfflineData::GetInt("sign_in_state", -1), static_cast<int>(c.stateAfter));
        // Merge counts as signed in: the user stays signed in while the question is open.
        const bool signedIn = c.expected != Outcome::Failure;
        EXPECT_EQ(!MainUser().empty(), signedIn) << "a failed sign-in leaves nobody signed in";
        EXPECT_EQ(am->GetUserId().empty(), !signedIn);
        EXPECT_EQ(Record().coin, c.localCoins);
        EXPECT_EQ(CloudCoins(c.identity, c.provider), c.cloudCoins);
        EXPECT_EQ(am->GetDataConflictType(),
                  c.expected == Outcome::Merge ? Conflict::LOCAL_REMOTE : Conflict::NONE);
    }
}

// The guest holds 40 coins at version 1, the account 90 at version 5. Either choice must leave one
// record in both places, so keeping the device's puts 40 in the cloud although its version is
// lower.
TEST_F(AccountManagerTest, TheDeviceCloudConflictIsSettledEitherWay) {
    struct Case {
        bool local;
        int coins;
    };
    for (const Case& c : {Case{true, 40}, Case{false, 90}}) {
        SCOPED_TRACE(c.local ? "the device's record" : "the account's record");
        Restart();
        MakeAccount("ann", Providers::kGoogle, R"({"v":5,"c":90})");
        GuestCoins(40);
        Google().ScriptSuccess("ann");
        ASSERT_EQ(Login(State::GOOGLE), Outcome::Merge);
        ASSERT_NE(am->GetRemoteUserData<UserData>(), nullptr) << "for the merge screen";
        EXPECT_EQ(am->GetRemoteUserData<UserData>()->coin, 90);
        // True keeps the device's record, false takes the account's. Settling also closes the
        // conflict and drops the remote copy, so the merge screen has to read that copy before
        // this call.
        am->SetMergeResult(c.local);
        EXPECT_EQ(am->GetDataConflictType(), Conflict::NONE);
        EXPECT_EQ(am->GetRemoteUserData<UserData>(), nullptr);
        EXPECT_EQ(Record().coin, c.coins);
        EXPECT_EQ(CloudCoins("ann", Providers::kGoogle), c.coins);
        // The record has an owner now, so a later sign-in does not treat it as a guest's.
        EXPECT_FALSE(am->GetUserDatabase()->HasAnonymousData());
        // The record is the account's now: the next change goes up too.
        Record().AddCoin(1);
        am->MarkUserDataChanged();
        EXPECT_EQ(CloudCoins("ann", Providers::kGoogle), c.coins + 1);
        am->SetMergeResult(!c.local);  // nothing waits: nothing happens
        EXPECT_EQ(Record().coin, c.coins + 1);
    }
}

// Signed in as ann with Google, the player links a Facebook identity.
TEST_F(AccountManagerTest, LinkingAProviderOfAnotherAccount) {
    // What the player answers. None marks the rows that offer no merge, where SetMergeResult is
    // not called.
    enum class Choice { None, Stay, Switch };
    struct Case {
        const char* name;
        const char* identity;
        const char* otherRecord;  // "" none
        std::function<void()> arrange;
        bool withMerge;
        Outcome expected;
        Choice choice;
        State stateAfter;
        bool onOther;  // the game's user is the other account afterwards
        int localCoins;
        std::optional<int> otherCloudCoins;
    };
    // The other account's record is read through the second app while ann stays signed in on the
    // default one. A fault for that read therefore has to be set on this database.
    auto second = [&]() -> Database& { return cloud->App(Cloud::kSecondaryApp).database(); };
    const Case cases[] = {
        {"a new identity is linked", "fb-new", "", [] {}, true, Outcome::Success, Choice::None, State::GOOGLE,
         false, 10, std::nullopt},
        {"another account's, the player stays", "fb-bob", R"({"v":3,"c":77})", [] {}, true, Outcome::Merge,
         Choice::Stay, State::GOOGLE, false, 10, 77},
        {"another account's, the player switches", "fb-bob", R"({"v":3,"c":77})", [] {}, true, Outcome::Merge,
         Choice::Switch, State::FACEBOOK, true, 77, 77},
        {"another account without a record, the player switches", "fb-bob", "", [] {}, true, Outcome::Merge,
         Choice::Switch, State::FACEBOOK, true, 0, 0},
        {"the other account's read fails: no merge is offered", "fb-bob", R"({"v":3,"c":77})",
         [&] { second().faults().FailNext("timed out"); }, true, Outcome::Failure, Choice::None,
         State::GOOGLE, false, 10, 77},
        {"nobody to ask", "fb-bob", R"({"v":3,"c":77})", [] {}, false, Outcome::Failure, Choice::None,
         State::GOOGLE, false, 10, 77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        // These 10 coins are adopted by ann's new account at the sign-in, which is why her cloud
        // record is expected to hold 10 below.
        GuestCoins(10);
        Google().ScriptSuccess("ann");
        ASSERT_EQ(Login(State::GOOGLE), Outcome::Success);
        // Taken before the link, since a switch changes what MainUser returns.
        const std::string ann = MainUser();
        std::string other;
        // fb-new gets no account beforehand, and that is what lets its link succeed. other then
        // stays empty and the check of the second account is skipped.
        if (std::string(c.identity) == "fb-bob")
            other = MakeAccount("fb-bob", Providers::kFacebook, c.otherRecord);
        Facebook().ScriptSuccess(c.identity);
        c.arrange();
        EXPECT_EQ(Name(Link(State::FACEBOOK, c.withMerge)), std::string(Name(c.expected)));
        if (c.choice != Choice::None) {
            EXPECT_EQ(am->GetDataConflictType(), Conflict::ACCOUNT_ACCOUNT);
            // Stay passes true, keeping ann's record and her Google state. Switch passes false,
            // and user, state and record all become the other account's.
            am->SetMergeResult(c.choice == Choice::Stay);
        }
        EXPECT_EQ(am->GetDataConflictType(), Conflict::NONE);
        EXPECT_EQ(am->GetSignInState(), c.stateAfter);
        EXPECT_EQ(MainUser(), c.onOther ? other : ann);
        // The app the game no longer uses is signed out.
        CloudApp& unused = c.onOther ? cloud->DefaultApp() : cloud->App(Cloud::kSecondaryApp);
        // This holds for links that failed or were declined too: a user left behind in the second
        // app would show here.
        EXPECT_EQ(unused.auth().CurrentUser(), nullptr);
        EXPECT_EQ(Record().coin, c.localCoins);
        EXPECT_EQ(CloudCoins("ann", Providers::kGoogle), 10) << "ann's record is not touched";
        if (!other.empty()) {
            // The account that had no record shows 0 here, before any change is marked. The switch
            // itself gave it a fresh record and did not carry over ann's 10 coins.
            EXPECT_EQ(CloudCoins("fb-bob", Providers::kFacebook), c.otherCloudCoins);
        }
        // Whoever the player is now, a change lands in that account's record.
        Record().AddCoin(1);
        am->MarkUserDataChanged();
        // After a switch to bob's 77 coins his record must read 78, and the fresh one 1. When the
        // player stays with ann, hers goes from 10 to 11.
        if (c.onOther) {
            EXPECT_EQ(CloudCoins("fb-bob", Providers::kFacebook), c.localCoins + 1);
        } else {
            EXPECT_EQ(CloudCoins("ann", Providers::kGoogle), 11);
        }
    }
}

// No second answer is scripted and no frame is run after Link, so the failure has to come from
// inside the call.
TEST_F(AccountManagerTest, LinkingTheCurrentProviderFailsAtOnce) {
    Google().ScriptSuccess("ann");
    ASSERT_EQ(Login(State::GOOGLE), Outcome::Success);
    bool failed = false;
    am->Link(
        State::GOOGLE, false, nullptr, [&] { failed = true; }, nullptr);
    EXPECT_TRUE(failed) << "without starting the provider";
    bool ok = false;
    // Linking to a guest asks no provider and succeeds at once, even with an account signed in.
    am->Link(
        State::GUEST, false, [&] { ok = true; }, nullptr, nullptr);
    EXPECT_TRUE(ok);
}

TEST_F(AccountManagerTest, ASecondFlowWhileOneRunsFails) {
    Google().ScriptSuccess("ann");
    // The first flow's callbacks share one counter, so it must end at exactly 1. The second's set
    // different numbers, so 2 says that its failure callback was the one called.
    int first = 0, second = 0;
    am->Login(
        State::GOOGLE, false, [&] { first++; }, [&] { first++; }, [&] { first++; });
    am->Login(
        State::GOOGLE, false, [&] { second = 1; }, [&] { second = 2; }, [&] { second = 3; });
    // Refused inside the call, before any frame. The first flow then goes on to its end
    // undisturbed.
    EXPECT_EQ(second, 2);
    ASSERT_TRUE(RunUntil([&] { return first > 0; }));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(am->GetSignInState(), State::GOOGLE);
}

TEST_F(AccountManagerTest, LogoutKeepsAGuestAndTheRecord) {
    am->LoginGuest();
    // For a guest there is no account to leave, so logging out keeps the state.
    am->Logout();
    EXPECT_EQ(am->GetSignInState(), State::GUEST);
    GuestCoins(5);
    Google().ScriptSuccess("ann", "Ann");
    ASSERT_EQ(Login(State::GOOGLE), Outcome::Success);
    EXPECT_EQ(am->GetUserDisplayName(), "Ann");
    am->Logout();
    EXPECT_EQ(am->GetSignInState(), State::UNKNOWN);
    EXPECT_EQ(OfflineData::GetInt("sign_in_state", -1), 0);
    EXPECT_EQ(MainUser(), "");
    EXPECT_EQ(Record().coin, 5);
    // With its owner kept, the record is not mistaken for a guest's at the next sign-in, where it
    // could be adopted by a different account.
    EXPECT_EQ(am->GetUserDatabase()->SaveUid().empty(), false) << "the record keeps its owner";
}

TEST_F(AccountManagerTest, AGuestHasNoNameEvenWithAUserSignedIn) {
    Google().ScriptSuccess("ann", "Ann");
    ASSERT_EQ(Login(State::GOOGLE), Outcome::Success);
    // Sets the state alone and leaves the user signed in. Name and id have to follow the state,
    // not the auth.
    am->SetSignInState(State::GUEST);
    EXPECT_FALSE(MainUser().empty());
    EXPECT_EQ(am->GetUserDisplayName(), "");
    EXPECT_EQ(am->GetUserId(), "");
}

TEST_F(AccountManagerTest, WithoutTheCloudServicesTheRecordStaysOnTheDevice) {
    // The fixture has already started a manager over empty preferences. The rig is rebuilt so that
    // saved values can be planted before Start reads them.
    TearDown();
    AccountsRig::SetUp();
    OfflineData::SetInt("sign_in_state", 5);
    OfflineData::SetString("user_data", R"({"v":2,"c":33})");
    Start(true);
    EXPECT_FALSE(am->HasCloud());
    EXPECT_EQ(am->GetSignInState(), State::UNKNOWN);
    // The saved state is replaced as well, so the next start does not find a sign-in that could
    // not be restored.
    EXPECT_EQ(OfflineData::GetInt("sign_in_state", -1), 0);
    ASSERT_NE(am->GetUserData<UserData>(), nullptr) << "the game still has the record";
    EXPECT_EQ(Record().coin, 33);
    GuestCoins(1);
    // The 33 saved coins plus 1 are on the device as 34, so changes are still saved with no cloud
    // to send them to.
    EXPECT_EQ(UserData::FromJson(OfflineData::GetString("user_data"))->coin, 34);
    bool failed = false;
    am->Login(
        State::GOOGLE, false, nullptr, [&] { failed = true; }, nullptr);
    EXPECT_TRUE(failed);
}

}  // namespace
}  // namespace accountstest
