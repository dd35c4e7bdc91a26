#pragma once
// A world on a manual clock, a temporary folder for the local cloud file, and waits by real
// time (bounded) for answers that come from the cloud's worker thread or a fake server.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/HttpClient.h"
#include "engine/online/Cloud.h"
#include "engine/online/HandOff.h"
#include "engine/online/LocalCloudFile.h"
#include "engine/online/LocalSignInProvider.h"
#include "engine/online/Task.h"
#include "support/LocalSignIn.h"

namespace onlinetest {

using namespace engine;
using namespace engine::online;

inline std::string MakeTempDir(const char* stem) {
    std::string tmpl = (std::filesystem::temp_directory_path() / (std::string(stem) + "-XXXXXX")).string();
    if (!mkdtemp(tmpl.data())) return {};
    return tmpl;
}

// Frames, with the HTTP client polled as the game's frame loop polls it, until `done` holds
// or the time is up (real time: the answers come from other threads).
template <class Done>
bool RunUntil(World& world, HttpClient* http, Done done, double seconds = 20) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        if (http) http->Poll();
        world.Tick();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

class OnlineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetStderr(false);
        dir = MakeTempDir("dg-online");
        ASSERT_FALSE(dir.empty());
        world = std::make_unique<World>(std::make_unique<ManualClock>(1.0 / 60.0));
    }
    void TearDown() override {
        HandOff::ResetTestHooks();
        providers.clear();
        cloud.reset();
        // Answers still on their way reach the main thread before the world goes.
        for (int i = 0; i < 5; i++) world->Tick();
        world.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        Log::SetStderr(true);
    }

    CloudSettings Settings() const {
        CloudSettings s;
        s.dataFolder = dir;
        return s;
    }
    Cloud& OpenCloud(CloudSettings s) {
        cloud = std::make_unique<Cloud>(std::move(s), http.get());
        return *cloud;
    }
    Cloud& OpenCloud() { return OpenCloud(Settings()); }

    template <class T>
    const Task<T>& Wait(const Task<T>& t, double seconds = 20) {
        EXPECT_TRUE(RunUntil(
            *world, http.get(), [&] { return t.IsDone(); }, seconds))
            << "no answer in time";
        return t;
    }

    // A scripted provider of the cloud's file.
    LocalSignInProvider& Provider(const std::string& provider = Providers::kFacebook) {
        providers.push_back(std::make_unique<LocalSignInProvider>(cloud->file(), provider));
        return *providers.back();
    }
    // Signs the app in as the provider identity; the user's id.
    std::string SignIn(CloudApp& app, const std::string& identity,
                       const std::string& provider = Providers::kFacebook) {
        return testsupport::SignInAs(Provider(provider), app, identity,
                                     [&](const auto& task) { return Wait(task); });
    }

    std::string dir;
    std::unique_ptr<World> world;
    std::unique_ptr<HttpClient> http;
    std::unique_ptr<Cloud> cloud;
    std::vector<std::unique_ptr<LocalSignInProvider>> providers;
};

}  // namespace onlinetest
