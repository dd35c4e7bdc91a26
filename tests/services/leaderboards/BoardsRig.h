#pragma once
// What the leaderboard and friend tests share: an account manager over the embedded cloud,
// signed in with scripted providers, a clock the test sets, and accounts made beside the
// game's (through another app) whose board entries, friend records and Facebook-id entries
// are written as those accounts would write them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../accounts/AccountsRig.h"
#include "engine/online/Auth.h"
#include "services/accounts/AccountManager.h"
#include "services/accounts/AccountManagerAndroidImpl.h"
#include "services/accounts/FirebaseUserDatabase.h"
#include "services/accounts/UserData.h"

namespace accountstest {

using namespace Orvane::Accounts;

class BoardsRig : public AccountsRig {
protected:
    void SetUp() override {
        AccountsRig::SetUp();
        OpenCloud();
        am = AccountManager::Create();
        am->SetCloud(cloud.get());
        am->SetUnixTimeSource([this] { return unixNow; });
        auto i = std::make_unique<AccountManagerAndroidImpl>();
        impl = i.get();
        engine::RoutineHandle h =
            am->StartRoutine(am->Init(std::move(i), std::make_unique<FirebaseUserDatabase<UserData>>()));
        ASSERT_TRUE(RunUntil([&] { return !h.IsRunning(); }));
        ASSERT_TRUE(am->HasCloud());
    }

    // Signs the game in with that provider identity; the account's user id.
    std::string LoginAs(const std::string& identity, const std::string& provider = Providers::kGoogle) {
        auto state = provider == Providers::kFacebook ? AccountManager::SignInState::FACEBOOK
                                                      : AccountManager::SignInState::GOOGLE;
        auto& p = provider == Providers::kFacebook ? *impl->FacebookProvider() : *impl->GoogleProvider();
        p.ScriptSuccess(identity, "Player " + identity);
        int outcome = 0;
        am->Login(
            state, false, [&] { outcome = 1; }, [&] { outcome = 2; }, [&] { outcome = 3; });
        EXPECT_TRUE(RunUntil([&] { return outcome != 0; }));
        EXPECT_EQ(outcome, 1) << "signing in " << identity;
        return am->GetUserId();
    }

    // An account of that identity made beside the game's, signed in on the app "Other".
    std::string Other(const std::string& identity, const std::string& provider = Providers::kGoogle) {
        CloudApp& other = cloud->App("Other");
        other.auth().SignOut();
        return SignIn(other, identity, provider);
    }
    void Put(const std::string& path, const std::string& json) {
        auto t = Wait(cloud->App("Other").database().SetRawJsonValue(path, json));
        ASSERT_TRUE(t.IsCompleted()) << path << ": " << t.Error();
    }
    // An entry written by that account on the board.
    std::string PutScore(const std::string& identity, const std::string& board, int score, int64_t time,
                         const std::string& name = "") {
        const std::string uid = Other(identity);
        Put("user-scores/" + board + "/" + uid, R"({"s":)" + std::to_string(score) + R"(,"n":")" +
                                                    (name.empty() ? identity : name) + R"(","p":"","t":)" +
                                                    std::to_string(time) + "}");
        return uid;
    }
    // The value at the path as the game's user reads it ("" for none).
    std::string Read(const std::string& path) {
        auto t = Wait(cloud->DefaultApp().database().GetValue(path));
        EXPECT_TRUE(t.IsCompleted()) << path << ": " << t.Error();
        return t.IsCompleted() && t.Result().Exists() ? t.Result().GetRawJsonValue() : std::string();
    }
    AccountRequest::Ptr Done(AccountRequest::Ptr r) {
        EXPECT_TRUE(RunUntil([&] { return r->IsDone(); }));
        return r;
    }

    AccountManager* am = nullptr;
    AccountManagerAndroidImpl* impl = nullptr;
    int64_t unixNow = 1'700'000'000;
};

}  // namespace accountstest
