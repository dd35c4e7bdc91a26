// The whole game, started as drivegame starts it, twice over one data folder against fake
// maker services on the loopback address: the maker user id asked for once and kept, the
// remote configuration fetched and then served from its cache, and analytics that could not
// be delivered before the quit delivered after the restart, none lost and none twice.
//
// Each run is a child process: a restart must begin with nothing in memory, as a real one
// does, and the game's services are single instances that live as long as their process.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "app/GameStart.h"
#include "engine/core/Log.h"
#include "engine/data/Base64.h"
#include "engine/platform/DeviceFacts.h"
#include "flow/Boot.h"
#include "services/analytics/TrackingManager.h"
#include "support/ChildTest.h"
#include "support/LoopbackServer.h"
#include "support/TempDataFolder.h"

namespace {

using Clock = std::chrono::steady_clock;

// One start of the game: until the start-up has ended on its first screen, then on until
// the analytics queue is empty or `settleSeconds` have passed, then a quit. 0 when the
// start-up ended.
int PlayOnce(const std::string& dataDir, const std::string& gameInfoFile, double settleSeconds) {
    int code = 2;
    GameStartOptions o;
    o.headless = true;
    o.dataDir = dataDir;
    o.gameInfoFile = gameInfoFile;
    GameStart start(o);
    if (start.Boot() && start.boot()) {
        auto until = Clock::now() + std::chrono::seconds(60);
        engine::Ref<Boot> boot(start.boot());
        while (boot && !boot->IsDone() && Clock::now() < until) start.platform().Tick();
        code = boot && boot->IsDone() && boot->FirstScreenReached() ? 0 : 1;
        until = Clock::now() + std::chrono::milliseconds(static_cast<long>(settleSeconds * 1000));
        auto* tracker = Orvane::SDK::TrackingManager::Instance();
        while (Clock::now() < until && (!tracker->GetQueue().empty() || tracker->IsSendingEvent()))
            start.platform().Tick();
    }
    return code;  // the platform goes with `start`: the game gets its quit
}

constexpr const char* kChildTest = "WholeGameRestartChild.PlaysOnce";

// One start in a process of its own: this test program run again for the child test alone.
// (A bare fork would copy the loopback server's threads' locks mid-use and could hang.)
int RunGame(const std::string& dataDir, const std::string& gameInfoFile, double settleSeconds) {
    return testsupport::RunChildTest(kChildTest,
                                     {"DG_RESTART_DATA=" + dataDir, "DG_RESTART_INFO=" + gameInfoFile,
                                      "DG_RESTART_SETTLE=" + std::to_string(settleSeconds)});
}

// The child's side of RunGame; skipped when run on its own.
TEST(WholeGameRestartChild, PlaysOnce) {
    const char* data = std::getenv("DG_RESTART_DATA");
    const char* info = std::getenv("DG_RESTART_INFO");
    const char* settle = std::getenv("DG_RESTART_SETTLE");
    if (!data || !info || !settle) GTEST_SKIP() << "runs only as one start of WholeGameRestartTest";
    std::fflush(nullptr);
    _exit(PlayOnce(data, info, std::atof(settle)));
}

struct Delivered {
    std::string ovUid;
    std::string eventName;
    std::string session;
    std::string cfgId;
    long long time = 0;
};

class WholeGameRestartTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderr(false);
        ASSERT_TRUE(server.Running());
        engine::DeviceFacts::SetInternetProbe("127.0.0.1", server.Port());
        engine::DeviceFacts::SetReachabilityCacheSeconds(0);
        server.Reply("/api/player/auth", 200, R"({"ovuid":"ov-123"})", "application/json");
        server.Reply("/api/rc/config", 200, R"({"message":")" + server.Url("/files/config.json") + R"("})",
                     "application/json");
        server.Reply("/files/config.json", 200, R"({"cfgId":"remote-1","levelsData":["demo_song_1"]})",
                     "application/json");
        server.Reply("/api/player/promo/fetch/v2", 200, "[]", "application/json");
        nlohmann::json info = {{"type", "GameInfo"},
                               {"apiURL", engine::Base64::Encode(server.Url("/api/"))},
                               {"remoteConfigAPI", "rc/config"},
                               {"trackingConnectAPI", "tracking/connect"},
                               {"trackingEventAPI", "tracking/event"},
                               {"playerAuthAPI", "player/auth"},
                               {"orvaneToken", "T0KEN"},
                               {"buildNumber", "5"},
                               {"buildVersion", "1.0.0"}};
        std::ofstream(files.File("GameInfo.json")) << info.dump();
    }
    void TearDown() override {
        server.Stop();
        engine::DeviceFacts::SetInternetProbe("1.1.1.1", 443);
        engine::DeviceFacts::SetReachabilityCacheSeconds(5);
        engine::Log::SetStderr(true);
    }

    static std::string Key(const Delivered& d) {
        return d.session + "/" + std::to_string(d.time) + "/" + d.eventName;
    }
    // The events of the analytics batches among requests [from, to).
    std::vector<Delivered> Events(size_t from, size_t to) const {
        std::vector<Delivered> out;
        const std::vector<loopback::Seen> all = server.Requests();
        for (size_t i = from; i < to && i < all.size(); ++i) {
            const loopback::Seen& s = all[i];
            if (s.path != "/api/tracking/event") continue;
            auto j = nlohmann::json::parse(s.body, nullptr, false);
            if (j.is_discarded()) continue;
            for (const auto& e : j["subMessages"])
                out.push_back({j["ovUid"], e["eventName"], e["id"], e["cfgId"], e["timeInMs"]});
        }
        return out;
    }

    loopback::Server server;
    testsupport::TempFolder data{"dg-restart-data"};
    testsupport::TempFolder files{"dg-restart-files"};
};

TEST_F(WholeGameRestartTest, IdentityConfigurationAndAnalyticsOutliveAQuit) {
    // The first run: analytics cannot be delivered.
    server.Reply("/api/tracking/event", 500, "", "text/plain");
    ASSERT_EQ(RunGame(data.path(), files.File("GameInfo.json"), 2.0), 0);
    EXPECT_EQ(server.Count("/api/player/auth"), 1u);
    EXPECT_EQ(server.Count("/files/config.json"), 1u);
    EXPECT_TRUE(std::filesystem::exists(data.File("save.bin")));
    EXPECT_TRUE(std::filesystem::exists(data.File("tracking.bin")));
    const size_t before = server.Requests().size();
    std::set<std::string> refused;  // what the service turned away, by session, time and name
    for (const Delivered& d : Events(0, before)) refused.insert(Key(d));

    // The second: the configuration service is down, the tracking service back.
    server.Reply("/api/rc/config", 500, "", "text/plain");
    server.Reply("/api/tracking/event", 200, "{}", "application/json");
    ASSERT_EQ(RunGame(data.path(), files.File("GameInfo.json"), 30.0), 0);

    // The stored id: not asked for again, and carried by what is sent; each start hands it on
    // to the promotion fetch.
    EXPECT_EQ(server.Count("/api/player/auth"), 1u);
    EXPECT_EQ(server.Count("/api/player/promo/fetch/v2"), 2u);
    const std::vector<loopback::Seen> all = server.Requests();
    for (size_t i = before; i < all.size(); ++i) {
        if (all[i].path == "/api/player/promo/fetch/v2") {
            EXPECT_NE(all[i].body.find(R"("ovUid":"ov-123")"), std::string::npos) << all[i].body;
        }
    }

    const std::vector<Delivered> delivered = Events(before, all.size());
    std::map<std::string, int> times;
    std::map<std::string, std::vector<Delivered>> bySession;
    for (const Delivered& d : delivered) {
        EXPECT_EQ(d.ovUid, "ov-123");
        ++times[Key(d)];
        bySession[d.session].push_back(d);
    }
    for (const auto& [key, n] : times) EXPECT_EQ(n, 1) << key;
    for (const std::string& r : refused) EXPECT_EQ(times.count(r), 1u) << r;
    // Both runs' events, each run with its own "open".
    ASSERT_EQ(bySession.size(), 2u);
    std::vector<std::pair<long long, std::string>> opens;
    for (const auto& [session, events] : bySession)
        for (const Delivered& d : events)
            if (d.eventName == "open") opens.emplace_back(d.time, session);
    ASSERT_EQ(opens.size(), 2u);
    std::sort(opens.begin(), opens.end());
    // The second run's configuration came from the cache: its events after the start carry its id.
    const auto& second = bySession[opens[1].second];
    EXPECT_TRUE(std::any_of(second.begin(), second.end(), [](const Delivered& d) {
        return d.eventName != "open" && d.cfgId == "remote-1";
    }));
    EXPECT_EQ(server.Count("/files/config.json"), 1u);
}

}  // namespace
