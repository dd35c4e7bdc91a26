// Sign in with Apple over the scripted Apple client: the nonce helpers, and the flows of the
// account manager with the iPhone provider (full login, quick login, the stored Apple id's
// credential state, errors and credentials that are not Apple IDs), each with its callback.
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "AccountsRig.h"
#include "engine/online/ScriptedAppleAuthClient.h"
#include "services/accounts/AccountManager.h"
#include "services/accounts/AccountManagerIosImpl.h"
#include "services/accounts/FirebaseUserDatabase.h"
#include "services/accounts/UserData.h"

namespace accountstest {
namespace {

using Orvane::OfflineData;
using namespace Orvane::Accounts;
using State = AccountManager::SignInState;
using Apple = engine::online::AppleAuthClient;

// The nonce helpers are tested alone as static functions; the login flows run through the account
// manager, with the Apple client's answers queued beforehand. A test scripts those answers, calls
// Login, which ticks the world until a callback comes, and then checks the sign-in state, the
// provider's credential and the nonces the client received. The nonce list doubles as a count of
// login calls, so the silent cases can tell which logins were tried.
TEST(AppleNonceTest, RandomStringsAndTheirHash) {
    // Ten digits, 25 capitals (no W), 26 small letters and three signs make 64 characters. The
    // missing W is part of the expected set and is checked again below.
    const std::string alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVXYZabcdefghijklmnopqrstuvwxyz-._";
    std::set<char> seen;
    for (int i = 0; i < 50; i++) {
        const std::string s = AccountManagerIosImpl::GenerateRandomString(32);
        ASSERT_EQ(s.size(), 32u);
        for (char c : s) {
            EXPECT_NE(alphabet.find(c), std::string::npos) << c;
            seen.insert(c);
        }
    }
    EXPECT_EQ(seen.count('W'), 0u);
    // With even draws, a given character would be missing from all 1600 with a chance of about one
    // in 10^11, so the bound of 48 leaves wide room and does not make the test flaky.
    EXPECT_GT(seen.size(), 48u) << "1600 draws reach nearly every one of the 64 characters";
    EXPECT_EQ(AccountManagerIosImpl::GenerateRandomString(1).size(), 1u);
    for (int bad : {0, -3}) {
        try {
            AccountManagerIosImpl::GenerateRandomString(bad);
            // Reached only if the call returned, so a length that is accepted without an exception
            // also fails the test.
            ADD_FAILURE() << bad << " was taken";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "Expected nonce to have positive length");
        }
    }
    // The hash is written as 64 lowercase hex digits; this is the well-known SHA-256 value for
    // "abc".
    EXPECT_EQ(AccountManagerIosImpl::GenerateSHA256NonceFromRawNonce("abc"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

// Fixture that signs in through a real account manager holding the iPhone provider. The raw
// pointers to the manager, provider and client are for looking in and scripting; the provider
// itself is handed over to Init.
class AppleSignInTest : public AccountsRig {
protected:
    void SetUp() override {
        AccountsRig::SetUp();
        OpenCloud();
        am = AccountManager::Create();
        am->SetCloud(cloud.get());
        auto i = std::make_unique<AccountManagerIosImpl>();
        // The pointer has to be taken before the move below, which leaves i empty.
        impl = i.get();
        engine::RoutineHandle h =
            am->StartRoutine(am->Init(std::move(i), std::make_unique<FirebaseUserDatabase<UserData>>()));
        // Init is a routine, so it must have finished before the provider is asked for its client.
        ASSERT_TRUE(RunUntil([&] { return !h.IsRunning(); }));
        // The cast checks that the provider really runs on the scripted client; without it no
        // answer could be queued.
        client = dynamic_cast<engine::online::ScriptedAppleAuthClient*>(impl->GetAppleAuthManager());
        ASSERT_NE(client, nullptr);
    }
    // 1 success, 2 failure, 3 merge; exactly one callback.
    int Login(bool silent) {
        int outcome = 0, calls = 0;
        am->Login(
            State::APPLE, silent, [&] { outcome = 1, calls++; }, [&] { outcome = 2, calls++; },
            [&] { outcome = 3, calls++; });
        EXPECT_TRUE(RunUntil([&] { return calls > 0; }));
        // The wait above ends at the first callback; these extra ticks give a wrong second one
        // time to arrive and be counted.
        for (int i = 0; i < 5; i++) world->Tick();
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(client->pending(), 0u) << "every call to the client was answered";
        return outcome;
    }

    AccountManager* am = nullptr;
    AccountManagerIosImpl* impl = nullptr;
    engine::online::ScriptedAppleAuthClient* client = nullptr;
};

TEST_F(AppleSignInTest, AFullLoginSignsInWithTheRawNonceOfTheHashTheClientGot) {
    client->ScriptLogin("apple-ann", Apple::FullName{"Ann", "Apple"});
    EXPECT_EQ(Login(false), 1);
    EXPECT_EQ(am->GetSignInState(), State::APPLE);
    ASSERT_EQ(client->nonces().size(), 1u);
    ASSERT_TRUE(impl->credential);
    // The client gets only the hash while the credential carries the raw nonce, so hashing one
    // must give the other. Passing the same form to both would fail here.
    EXPECT_EQ(client->nonces()[0],
              AccountManagerIosImpl::GenerateSHA256NonceFromRawNonce(impl->credential->rawNonce));
    EXPECT_EQ(impl->credential->rawNonce.size(), 32u);
    EXPECT_EQ(impl->credential->provider, "apple.com");
    // The stored id is what a later silent login needs to ask for the credential state.
    EXPECT_EQ(OfflineData::GetString("apple_user_id"), "apple-ann");
    EXPECT_EQ(am->GetUserDisplayName(), "Ann Apple") << "the cached Apple name stands in";
}

TEST_F(AppleSignInTest, SilentSignIns) {
    struct Case {
        const char* why;
        std::function<void()> script;
        int outcome;
        size_t logins;  // calls to the client's logins
    } cases[] = {
        {"still authorised, the cloud user is reused",
         [&] { client->ScriptCredentialState(Apple::CredentialState::Authorized); }, 1, 0},
        {"a transferred account ends the check; the quick login takes over",
         [&] {
             // The scripted login answers the quick login, so one client call is enough and no
             // full login follows.
             client->ScriptCredentialState(Apple::CredentialState::Transferred);
             client->ScriptLogin("apple-ann");
         },
         1, 1},
        {"revoked, and both logins fail",
         [&] {
             client->ScriptCredentialState(Apple::CredentialState::Revoked);
             // One error is for the quick login and one for the full login tried after it, hence
             // two calls and outcome 2.
             client->ScriptLoginError("Canceled", "The user canceled");
             client->ScriptLoginError("Canceled", "The user canceled");
         },
         2, 2},
        {"the check fails; the quick login answers another kind, the full login succeeds",
         [&] {
             client->ScriptCredentialStateError("Failed", "no network");
             // The other kind of credential uses up the quick login, and the full login then takes
             // the Apple ID queued behind it.
             client->ScriptOtherCredential();
             client->ScriptLogin("apple-ann");
         },
         1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Each case starts from its own full login, so a stored id and a signed-in user exist
        // whatever the case before it did.
        client->ScriptLogin("apple-ann");
        ASSERT_EQ(Login(false), 1) << "signed in with Apple to begin with";
        // Taken after that first login, so the difference below counts just the silent attempt's
        // calls.
        const size_t before = client->nonces().size();
        c.script();
        EXPECT_EQ(Login(true), c.outcome);
        EXPECT_EQ(client->nonces().size() - before, c.logins);
        // A failed silent login must also drop the earlier APPLE state, not leave the player
        // signed in.
        EXPECT_EQ(am->GetSignInState(), c.outcome == 1 ? State::APPLE : State::UNKNOWN);
        // Signs out so that the next case's opening login does not start from this one's state.
        am->Logout();
    }
}

TEST_F(AppleSignInTest, FailedLoginsEndInFailure) {
    struct Case {
        const char* why;
        std::function<void()> script;
    } cases[] = {
        {"cancelled", [&] { client->ScriptLoginError("Canceled", "The user canceled"); }},
        {"not an Apple ID", [&] { client->ScriptOtherCredential(); }},
        {"nothing scripted", [] {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        c.script();
        // Each case queues at most one answer, and a full login that gets no Apple ID reports
        // failure without a second try. With an empty queue the login must still end with one
        // callback instead of waiting.
        EXPECT_EQ(Login(false), 2);
        EXPECT_EQ(am->GetSignInState(), State::UNKNOWN);
        EXPECT_FALSE(impl->credential);
        EXPECT_EQ(OfflineData::GetString("apple_user_id"), "") << "a full login forgets the stored id";
    }
    // The iPhone provider has no name to give for a Google sign-in, so it returns an empty string.
    EXPECT_EQ(impl->GetCachedDisplayName(State::GOOGLE), "");
}

}  // namespace
}  // namespace accountstest
