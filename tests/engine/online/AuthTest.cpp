// Signing in, linking and signing out per app, with the embedded authentication, and the
// default app's user kept across runs.
#include <cctype>

#include "OnlineTestSupport.h"

namespace onlinetest {
namespace {

// Each test starts with an open cloud, and a test that needs a restart or other settings calls
// OpenCloud again itself. CredentialOf signs in at a provider only; passing its credential to an
// Auth is what signs an app in.
class AuthTest : public OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        OpenCloud();
    }
    // A provider sign-in's credential for the identity.
    Credential CredentialOf(const std::string& identity, const std::string& provider = Providers::kFacebook) {
        // The answer has to be scripted before the sign-in starts, since it decides which identity
        // the credential stands for.
        auto& p = Provider(provider);
        p.ScriptSuccess(identity, "Name " + identity, "https://photos.example/" + identity);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a function that returns one. After a failure the caller gets an empty credential, so the
        // checks that follow in the test fail as well.
        auto t = Wait(p.SignIn(false));
        EXPECT_TRUE(t.IsCompleted()) << t.Error();
        return t.IsCompleted() ? t.Result().credential : Credential{};
    }
    // Both accessors go through the cloud on each call, so they still work after a test has
    // replaced it. A reference kept from before cloud.reset() would dangle.
    Auth& main() { return cloud->DefaultApp().auth(); }
    Auth& second() { return cloud->App(Cloud::kSecondaryApp).auth(); }
};

TEST_F(AuthTest, AnUnknownIdentityMakesAUserWithARandomIdAndTheProfile) {
    int changes = 0;
    main().stateChanged.Add([&] { changes++; });
    auto t = Wait(main().SignInWithCredential(CredentialOf("100001")));
    ASSERT_TRUE(t.IsCompleted()) << t.Error();
    // Taken from the first sign-in's own task, so it keeps the first uid for the comparisons
    // further down while the app's current user moves on.
    const AuthUser& user = t.Result();
    EXPECT_EQ(user.uid.size(), 28u);
    // isalnum is undefined for negative values, which a plain char can hold, hence the cast.
    for (char c : user.uid) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << user.uid;
    EXPECT_EQ(user.displayName, "Name 100001");
    EXPECT_EQ(user.photoUrl, "https://photos.example/100001");
    EXPECT_EQ(user.providers, std::vector<std::string>{Providers::kFacebook});
    EXPECT_EQ(main().UserId(), user.uid) << "the current user is set when the task shows its end";
    EXPECT_EQ(main().DisplayName(), "Name 100001");
    // Counted before the later sign-ins, so this shows that one sign-in tells of one change and
    // not of several steps.
    EXPECT_EQ(changes, 1);

    // The same identity again is the same user; another identity another one.
    auto again = Wait(main().SignInWithCredential(CredentialOf("100001")));
    EXPECT_EQ(again.Result().uid, user.uid);
    auto other = Wait(main().SignInWithCredential(CredentialOf("100002")));
    EXPECT_NE(other.Result().uid, user.uid);
    EXPECT_EQ(main().UserId(), other.Result().uid);
}

TEST_F(AuthTest, EachAppHasItsOwnCurrentUser) {
    auto a = Wait(main().SignInWithCredential(CredentialOf("100001")));
    auto b = Wait(second().SignInWithCredential(CredentialOf("g-1", Providers::kGoogle)));
    ASSERT_TRUE(a.IsCompleted() && b.IsCompleted());
    EXPECT_EQ(main().UserId(), a.Result().uid);
    EXPECT_EQ(second().UserId(), b.Result().uid);
    // Each app's database acts for its own user: the second reads the other account's record.
    CloudApp& app2 = cloud->App(Cloud::kSecondaryApp);
    // The record is written by its owner first. The default app's read of the same path is then
    // refused because of who asks, not because nothing is there.
    ASSERT_TRUE(Wait(app2.database().SetRawJsonValue("users/" + b.Result().uid, R"({"c":3})")).IsCompleted());
    EXPECT_EQ(Wait(app2.database().GetValue("users/" + b.Result().uid)).Result().GetRawJsonValue(),
              R"({"c":3})");
    EXPECT_EQ(Wait(cloud->DefaultApp().database().GetValue("users/" + b.Result().uid)).Error(),
              "Permission denied");
    second().SignOut();
    EXPECT_EQ(second().CurrentUser(), nullptr);
    EXPECT_EQ(main().UserId(), a.Result().uid) << "signing one app out leaves the other";
}

TEST_F(AuthTest, LinkingAddsAnIdentityUnlessItBelongsToAnotherUser) {
    // Made through the second app, so that "g-other" belongs to some user without taking the place
    // of the default app's user.
    auto other = Wait(second().SignInWithCredential(CredentialOf("g-other", Providers::kGoogle)));
    auto me = Wait(main().SignInWithCredential(CredentialOf("100001")));
    ASSERT_TRUE(other.IsCompleted() && me.IsCompleted());

    struct Case {
        const char* name;
        std::string identity, provider;
        bool ok;
        const char* error;
    };
    // The cases share one signed-in user, so their order counts. The three refusals run while only
    // Facebook is linked; the link that succeeds changes the user and therefore comes last.
    const Case cases[] = {
        {"another user's identity", "g-other", Providers::kGoogle, false,
         "already associated with a different user"},
        {"the user's own identity", "100001", Providers::kFacebook, false, "already linked"},
        {"a second identity of a linked provider", "100009", Providers::kFacebook, false,
         "already has an account"},
        {"a new provider's identity", "g-mine", Providers::kGoogle, true, ""},
    };
    for (const Case& c : cases) {
        auto t = Wait(main().LinkWithCredential(CredentialOf(c.identity, c.provider)));
        EXPECT_EQ(t.IsCompleted(), c.ok) << c.name << ": " << t.Error();
        if (!c.ok) {
            EXPECT_NE(t.Error().find(c.error), std::string::npos) << c.name << ": " << t.Error();
        }
    }
    // Refused links leave no trace: the list holds the sign-in's provider first and then the one
    // linked.
    EXPECT_EQ(main().CurrentUser()->providers,
              (std::vector<std::string>{Providers::kFacebook, Providers::kGoogle}));
    // The linked identity now signs in to the same user.
    auto viaGoogle = Wait(second().SignInWithCredential(CredentialOf("g-mine", Providers::kGoogle)));
    EXPECT_EQ(viaGoogle.Result().uid, me.Result().uid);

    main().SignOut();
    // With no current user there is nothing to link to, so even a valid, unused credential ends in
    // a fault.
    auto nobody = Wait(main().LinkWithCredential(CredentialOf("g-3", Providers::kGoogle)));
    EXPECT_TRUE(nobody.IsFaulted());
}

TEST_F(AuthTest, CredentialsThatProveNothingAreRefused) {
    // Only the provider has signed in at this point. The default app still has no user, which the
    // checks for a null current user rely on.
    Credential good = CredentialOf("100001");
    struct Case {
        const char* name;
        Credential credential;
    };
    Credential wrongToken = good, otherIdentity = good, empty;
    // Swaps the first character for one that surely differs: 'a' becomes 'b', anything else
    // becomes 'a'. The length stays the same, so only the content is wrong.
    wrongToken.token[0] = wrongToken.token[0] == 'a' ? 'b' : 'a';
    otherIdentity.identity = "100002";  // a token of one account, shown for another
    const Case cases[] = {
        {"a wrong token", wrongToken}, {"another identity", otherIdentity}, {"nothing", empty}};
    for (const Case& c : cases) {
        auto t = Wait(main().SignInWithCredential(c.credential));
        EXPECT_TRUE(t.IsFaulted()) << c.name;
        EXPECT_EQ(main().CurrentUser(), nullptr) << c.name;
    }
    // A provoked fault or cancel applies to one request. The last sign-in, with the same
    // credential, succeeds and shows that neither lingers and that the credential was good
    // throughout.
    main().faults().FailNext("network down");
    EXPECT_EQ(Wait(main().SignInWithCredential(good)).Error(), "network down");
    main().faults().CancelNext();
    EXPECT_TRUE(Wait(main().SignInWithCredential(good)).IsCanceled());
    EXPECT_TRUE(Wait(main().SignInWithCredential(good)).IsCompleted());
}

TEST_F(AuthTest, SigningOutIsAtOnceAndRequestsThenActForNobody) {
    const std::string uid = SignIn(cloud->DefaultApp(), "100001");
    Database& db = cloud->DefaultApp().database();
    // Deliberately not waited for yet: the request must still be open when the sign-out happens.
    // Waiting here would take away the overlap this test is about.
    auto before = db.SetValue("users/" + uid + "/n", "made before");
    main().SignOut();
    // No frame runs between the sign-out and these checks, so they hold only if the user is
    // dropped within the call.
    EXPECT_EQ(main().CurrentUser(), nullptr);
    EXPECT_EQ(main().UserId(), "");
    // The path needs the uid saved earlier, as UserId() is empty by now.
    auto after = db.SetValue("users/" + uid + "/n", "made after");
    EXPECT_TRUE(Wait(before).IsCompleted()) << "a request made while signed in acts for that user";
    EXPECT_EQ(Wait(after).Error(), "Permission denied");
}

TEST_F(AuthTest, TheDefaultAppsUserIsKeptAcrossARestartAndTheSecondAppsIsNot) {
    const std::string uid = SignIn(cloud->DefaultApp(), "100001");
    // The second app needs a user too, or finding none after the restart would prove nothing.
    SignIn(cloud->App(Cloud::kSecondaryApp), "100002");
    ASSERT_TRUE(Wait(cloud->DefaultApp().database().SetValue("users/" + uid + "/n", "kept")).IsCompleted());
    // Dropping the cloud and opening a new one plays the restart. The write above was waited for,
    // so the record is there to be read afterwards.
    providers.clear();
    cloud.reset();

    OpenCloud();
    ASSERT_NE(main().CurrentUser(), nullptr);
    EXPECT_EQ(main().UserId(), uid);
    // "Player" and not "Name", because this user came from the SignIn helper and not from
    // CredentialOf.
    EXPECT_EQ(main().DisplayName(), "Player 100001");
    EXPECT_EQ(second().CurrentUser(), nullptr);
    // The restored session still proves the user to the database.
    auto t = Wait(cloud->DefaultApp().database().GetValue("users/" + uid + "/n"));
    ASSERT_TRUE(t.IsCompleted()) << t.Error();
    EXPECT_EQ(t.Result().ValueAsText(), "kept");

    main().SignOut();
    // Flushed between the sign-out and the teardown, so that the next cloud starts from the state
    // after the sign-out.
    cloud->file()->Flush();
    cloud.reset();
    OpenCloud();
    EXPECT_EQ(main().CurrentUser(), nullptr) << "a sign-out is kept too";
}

TEST_F(AuthTest, NoTokenIsEverWrittenToTheLog) {
    // Capturing starts before the credential is made, so lines logged by the provider's sign-in
    // are searched too.
    LogCapture log;
    Credential c = CredentialOf("100001");
    auto t = Wait(main().SignInWithCredential(c));
    ASSERT_TRUE(t.IsCompleted());
    // Read while the user is signed in; the steps after it go through a fault, a refused link and
    // a read by nobody, where error texts could carry a token.
    const std::string session = main().CurrentSession().token;
    main().faults().FailNext("provoked");
    Wait(main().SignInWithCredential(c));
    Wait(main().LinkWithCredential(c));
    main().SignOut();
    Wait(cloud->DefaultApp().database().GetValue("users/x"));
    // An empty text is found in every line, so a missing session token should stop the test here,
    // with a clear cause.
    ASSERT_EQ(session.size(), 64u);
    for (auto& line : log.Lines()) {
        EXPECT_EQ(line.text.find(c.token), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find(session), std::string::npos) << line.text;
    }
}

TEST_F(AuthTest, TheDependencyCheckAnswersAsSetAtTheNextFrame) {
    for (bool unavailable : {false, true}) {
        CloudSettings s = Settings();
        s.unavailable = unavailable;
        OpenCloud(s);
        // No Wait here: it would hide in which frame the answer came. The task is open right after
        // the call and done after exactly one tick. An unavailable service is a result, not a
        // fault, so the task completes in both rounds.
        auto t = cloud->CheckDependencies();
        EXPECT_FALSE(t.IsDone());
        world->Tick();
        ASSERT_TRUE(t.IsCompleted());
        EXPECT_EQ(t.Result(), unavailable ? DependencyStatus::Unavailable : DependencyStatus::Available);
    }
}

}  // namespace
}  // namespace onlinetest
