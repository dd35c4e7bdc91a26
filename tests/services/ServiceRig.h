#pragma once
// What the service tests share: a temporary data folder with its own streaming assets
// (holding a shipped configuration), a world on a manual clock, a fake maker service on
// the loopback address with its settings, and a device identity of the test's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Base64.h"
#include "engine/data/NrbfWriter.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/DeviceFacts.h"
#include "engine/store/AtomicFile.h"
#include "services/config/GameConfigImage.h"
#include "services/identity/DeviceInfo.h"
#include "shell/orvane/GameInfo.h"
#include "support/LoopbackServer.h"
#include "support/TempDataFolder.h"

namespace servicestest {

class ServiceRig : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderr(false);
        data.emplace("services-test-data");
        streaming.emplace("services-test-streaming");
        ASSERT_FALSE(data->path().empty());
        data->SetStreamingAssets(streaming->path());
        world = std::make_unique<engine::World>(std::make_unique<engine::ManualClock>(0.05));
        info.apiURL = engine::Base64::Encode(server.Url("/api/"));
        info.playerAuthAPI = "player/auth";
        info.remoteConfigAPI = "rc/config";
        info.trackingEventAPI = "tracking/event";
        info.orvaneToken = "T0KEN-secret";
        info.buildNumber = "7";
        info.buildVersion = "1.2.0";
        // The internet check answers by the fake service: reachable while it runs.
        engine::DeviceFacts::SetInternetProbe("127.0.0.1", server.Port());
        engine::DeviceFacts::SetReachabilityCacheSeconds(0);
        device.emplace();
    }
    void TearDown() override {
        device.reset();
        world.reset();
        data.reset();
        streaming.reset();
        engine::DeviceFacts::SetInternetProbe("1.1.1.1", 443);
        engine::DeviceFacts::SetReachabilityCacheSeconds(5);
        engine::Log::SetStderr(true);
    }

    void Ship(const Orvane::GameConfig& config) {
        std::filesystem::create_directories(streaming->path() + "/Config");
        auto bytes = engine::NrbfWriter::Write(Orvane::GameConfigImage::ToImage(config));
        ASSERT_TRUE(bytes && engine::AtomicFile::Write(streaming->File("Config/data.bin"),
                                                       std::span<const std::uint8_t>(*bytes)));
    }

    // Runs the routine to its end, polling the shared client, bounded by wall time.
    ::testing::AssertionResult Run(engine::Routine routine, double seconds = testsupport::kWaitSeconds) {
        engine::RoutineHandle h = world->StartRoutine(std::move(routine), nullptr);
        return loopback::PollUntil(
            engine::HttpClient::Shared(), [&] { return !h.IsRunning(); }, [&] { world->Tick(); }, seconds);
    }

    std::optional<testsupport::TempDataFolder> data;
    std::optional<testsupport::TempFolder> streaming;
    std::unique_ptr<engine::World> world;
    loopback::Server server;
    Orvane::GameInfo info;
    std::optional<Orvane::SDK::DeviceInfo> device;
};

}  // namespace servicestest
