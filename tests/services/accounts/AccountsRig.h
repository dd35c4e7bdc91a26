#pragma once
// What the account tests share: preferences and the local cloud file in a temporary data
// folder, a world on a manual clock, scripted sign-in providers, and waits by real time for
// answers that come from the cloud's worker thread.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/online/Cloud.h"
#include "engine/online/HandOff.h"
#include "engine/online/LocalSignInProvider.h"
#include "shell/orvane/OfflineData.h"
#include "support/FrameRunner.h"
#include "support/LocalSignIn.h"
#include "support/TempDataFolder.h"

namespace accountstest {

using namespace engine::online;

class AccountsRig : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderr(false);
        data.emplace("accounts-test");
        ASSERT_FALSE(data->path().empty());
        world = std::make_unique<engine::World>(std::make_unique<engine::ManualClock>(1.0 / 60.0));
    }
    void TearDown() override {
        HandOff::ResetTestHooks();
        providers.clear();
        // Answers still on their way reach the main thread before the cloud and world go.
        for (int i = 0; i < 5; i++) world->Tick();
        world.reset();
        cloud.reset();
        data.reset();
        engine::Log::SetStderr(true);
    }

    Cloud& OpenCloud(bool unavailable = false) {
        CloudSettings s;
        s.dataFolder = data->path();
        s.unavailable = unavailable;
        cloud = std::make_unique<Cloud>(s);
        return *cloud;
    }

    ::testing::AssertionResult RunUntil(const std::function<bool()>& done) {
        return testsupport::RunFramesUntil([&] { world->Tick(); }, done);
    }
    template <class T>
    const Task<T>& Wait(const Task<T>& t) {
        EXPECT_TRUE(RunUntil([&] { return t.IsDone(); }));
        return t;
    }

    LocalSignInProvider& Provider(const std::string& provider = Providers::kGoogle) {
        providers.push_back(std::make_unique<LocalSignInProvider>(cloud->file(), provider));
        return *providers.back();
    }
    // Signs the app in as that provider identity; the user's id.
    std::string SignIn(CloudApp& app, const std::string& identity,
                       const std::string& provider = Providers::kGoogle) {
        return testsupport::SignInAs(Provider(provider), app, identity,
                                     [&](const auto& task) { return Wait(task); });
    }
    // The account's record as the cloud holds it ("" when it has none).
    std::string CloudRecord(CloudApp& app, const std::string& uid) {
        auto t = Wait(app.database().GetValue("users/" + uid));
        EXPECT_TRUE(t.IsCompleted()) << t.Error();
        return t.IsCompleted() && t.Result().Exists() ? t.Result().GetRawJsonValue() : std::string();
    }
    void PutCloudRecord(CloudApp& app, const std::string& uid, const std::string& json) {
        auto t = Wait(app.database().SetRawJsonValue("users/" + uid, json));
        ASSERT_TRUE(t.IsCompleted()) << t.Error();
    }
    // Lets unawaited writes land: a read queued behind them answers after they are done.
    void Settle(CloudApp& app, const std::string& uid) { CloudRecord(app, uid); }

    std::optional<testsupport::TempDataFolder> data;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<Cloud> cloud;
    std::vector<std::unique_ptr<LocalSignInProvider>> providers;
};

}  // namespace accountstest
