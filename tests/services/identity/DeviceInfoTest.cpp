// The device identity: the user-id request's body and headers, the replies the service
// may give, limited ad tracking, one request at a time, and the log's user id.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/store/Preferences.h"
#include "services/ServiceRig.h"
#include "shell/orvane/Logger.h"
#include "shell/orvane/OfflineData.h"

namespace {

using Orvane::OfflineData;

// Runs DeviceInfo against the rig's loopback server: a test scripts the reply for
// /api/player/auth, drives the RequestingOVUID routine to its end, then compares the id given to
// the callback, the id held by the object, the id stored under "OVUID" and the request the server
// received. Init comes before the request in each test, because the platform, the advertising id
// and the stored user id have to be in place by then.
class DeviceInfoTest : public servicestest::ServiceRig {};

TEST_F(DeviceInfoTest, InitRunsOnceAndBlanksALimitedAdvertisingId) {
    // Set ahead of Init, so the first Init already finds tracking limited. The advertising id must
    // then be blank in the getter and in the request body alike.
    engine::Preferences::Shared().SetInt(engine::DeviceFacts::kLimitAdTrackingKey, 1);
    int calls = 0;
    device->Init([&] { calls++; });
    // A repeated Init drops its callback as well as its work: calls stays at 1, so nothing may
    // wait on the callback of a second Init.
    device->Init([&] { calls++; });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(device->Platform(), "Android");
    EXPECT_EQ(device->LimitedAdTrackingInteger(), 1);
    EXPECT_EQ(device->AdvertisingID(), "");
    EXPECT_FALSE(device->DeviceModel().empty());
    EXPECT_FALSE(device->DeveloperDeviceID().empty());
    server.Reply("/api/player/auth", 200, R"({"ovuid":"1"})", "application/json");
    ASSERT_TRUE(Run(device->RequestingOVUID(info, nullptr)));
    EXPECT_NE(server.Last().body.find(R"({"advertisingId":"","developerDeviceId":")"), std::string::npos);
}

TEST_F(DeviceInfoTest, TheAdvertisingIdIsStableAndGoesOutWhenTrackingIsAllowed) {
    device->Init(nullptr);
    EXPECT_EQ(device->LimitedAdTrackingInteger(), 0);
    ASSERT_EQ(device->AdvertisingID().size(), 36u);
    // A second object with its own Init has to arrive at the same id, so the id can't live in the
    // object alone.
    Orvane::SDK::DeviceInfo again;
    again.Init(nullptr);
    EXPECT_EQ(again.AdvertisingID(), device->AdvertisingID());
    server.Reply("/api/player/auth", 200, R"({"ovuid":"1"})", "application/json");
    ASSERT_TRUE(Run(device->RequestingOVUID(info, nullptr)));
    loopback::Seen s = server.Last();
    EXPECT_EQ(s.Header("Orvane-Token"), "T0KEN-secret");
    EXPECT_EQ(s.Header("Content-Type"), "application/json");
    // rfind with position 0 tries only the start of the body, so a result of 0 means the body
    // begins with this text.
    EXPECT_EQ(s.body.rfind("{\"advertisingId\":\"" + device->AdvertisingID() + "\",", 0), 0u) << s.body;
    EXPECT_NE(s.body.find(R"("bundleId":"com.orvane.drivegame","platform":"Android",)"), std::string::npos);
    // ovUid is empty because no id is held before the first reply.
    EXPECT_NE(s.body.find(R"("ovUid":"","facebookId":""})"), std::string::npos);
}

TEST_F(DeviceInfoTest, TheRepliesOfTheIdService) {
    struct Case {
        const char* what;
        int status;
        const char* body;
        const char* held;    // the id afterwards
        const char* stored;  // under "OVUID"
    };
    // A 200 reply without a usable id clears the held id but leaves the stored one: {"id":"123"}
    // tells the callback "" while "OVUID" stays "old". Any other status in the table keeps both at
    // "old".
    const Case cases[] = {
        {"the id", 200, R"({"ovuid":"123"})", "123", "123"},
        {"the key in capitals", 200, R"({"OVUID":"123"})", "123", "123"},
        {"another key", 200, R"({"id":"123"})", "", "old"},
        {"no second part", 200, "ovuid", "", "old"},
        {"a server error", 500, R"({"ovuid":"9"})", "old", "old"},
        {"another status", 201, R"({"ovuid":"9"})", "old", "old"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own data folder, so the "123" saved by one can't reach the next.
        testsupport::TempDataFolder folder("device-info-case");
        OfflineData::SetString("OVUID", "old");
        Orvane::SDK::DeviceInfo d;
        d.Init(nullptr);
        server.Reply("/api/player/auth", c.status, c.body, "application/json");
        // The marker tells a callback that got an empty id from one that never ran.
        std::string told = "<not called>";
        ASSERT_TRUE(Run(d.RequestingOVUID(info, [&](const std::string& id) { told = id; })));
        EXPECT_EQ(told, c.held);
        EXPECT_EQ(d.OVUID(), c.held);
        EXPECT_EQ(OfflineData::GetString("OVUID"), c.stored);
        EXPECT_FALSE(d.IsRequestingOVUID());
    }
}

TEST_F(DeviceInfoTest, ASecondRequestWhileOneRunsEndsWithoutCallingBack) {
    server.On("/api/player/auth", [](const httplib::Request&, httplib::Response& res) {
        // Holds the first reply back long enough for the second request to start while the first
        // is open.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        res.set_content(R"({"ovuid":"5"})", "application/json");
    });
    device->Init(nullptr);
    int first = 0, second = 0;
    engine::RoutineHandle h =
        world->StartRoutine(device->RequestingOVUID(info, [&](const std::string&) { first++; }), nullptr);
    ASSERT_TRUE(Run(device->RequestingOVUID(info, [&](const std::string&) { second++; })));
    // Run waited for the second routine alone. The first is driven to its end here, before its
    // count is read and before the locals its callback refers to go away.
    ASSERT_TRUE(loopback::PollUntil(
        engine::HttpClient::Shared(), [&] { return !h.IsRunning(); }, [&] { world->Tick(); }));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(server.Count("/api/player/auth"), 1u);
}

TEST_F(DeviceInfoTest, AnIdServiceThatNeverAnswersEndsByItsTimeOut) {
    loopback::SilentPort silent;
    info.apiURL = engine::Base64::Encode(silent.Url("/api/"));
    device->Init(nullptr);
    std::string told = "<not called>";
    ASSERT_TRUE(Run(device->RequestingOVUID(info, [&](const std::string& id) { told = id; }), 25));
    // A time-out still calls back, with the id held so far, which is empty as none was stored.
    EXPECT_EQ(told, "");
}

// The log writes the id from any thread while it changes, and never the token.
TEST_F(DeviceInfoTest, TheLogCarriesTheIdFromAnyThread) {
    engine::LogCapture log;
    device->Init(nullptr);
    server.Reply("/api/player/auth", 200, R"({"ovuid":"77"})", "application/json");
    std::atomic<bool> stop{false};
    // Logs without pause while the main thread changes the id, so reads and the write overlap.
    std::thread other([&] {
        while (!stop) Orvane::Logger::Error("from the ad thread");
    });
    ASSERT_TRUE(Run(device->RequestingOVUID(info, nullptr)));
    stop = true;
    other.join();
    Orvane::Logger::Error("after");
    EXPECT_TRUE(log.Contains("[Orvane][77]after"));
    EXPECT_FALSE(log.Contains("T0KEN-secret"));
}

}  // namespace
