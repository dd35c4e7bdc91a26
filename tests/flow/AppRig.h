#pragma once
// A world for the application object's tests: a manual clock, the preferences and the
// persistent-data folder in a temporary folder, the streaming assets in another.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/net/HttpClient.h"
#include "engine/store/Folders.h"
#include "engine/store/Preferences.h"
#include "flow/CatalogueFixture.h"
#include "flow/GameApplication.h"
#include "support/LoopbackServer.h"
#include "support/TempDataFolder.h"

namespace apptest {

class AppRig : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderr(false);
        dataFolder.emplace("app-test-data");
        streamingFolder.emplace("app-test-streaming");
        data = dataFolder->path();
        streaming = streamingFolder->path();
        ASSERT_FALSE(data.empty());
        ASSERT_FALSE(streaming.empty());
        dataFolder->SetStreamingAssets(streaming);
        world = std::make_unique<engine::World>(std::make_unique<engine::ManualClock>(0.01));
        app = GameApplication::Create();
    }
    void TearDown() override {
        world.reset();
        dataFolder.reset();
        streamingFolder.reset();
        engine::Log::SetStderr(true);
    }

    // Runs frames, polling the game's HTTP client, until the routine has ended.
    void Run(engine::Routine r) {
        engine::RoutineHandle h = app->StartRoutine(std::move(r));
        ASSERT_TRUE(loopback::PollUntil(
            engine::HttpClient::Shared(), [&] { return !h.IsRunning(); }, [&] { world->Tick(); }));
    }

    std::string DataFile(const std::string& name) const { return data + "/" + name; }

    // Made in SetUp and gone in TearDown, after the world that writes to them.
    std::optional<testsupport::TempDataFolder> dataFolder;
    std::optional<testsupport::TempFolder> streamingFolder;
    std::string data, streaming;  // their paths
    std::unique_ptr<engine::World> world;
    GameApplication* app = nullptr;
};

// Files larger than `bytes` cannot be written while it lives: a full disk, as far as the
// writer can tell. The preferences store is not written meanwhile.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = signal(SIGXFSZ, SIG_IGN);
        rlimit l = saved_;
        l.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &l);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit saved_{};
    sighandler_t oldHandler_ = SIG_DFL;
};

}  // namespace apptest
