// The remote configuration's decisions against a fake service: online, offline, a new
// build, the proxy retry and every failure, with the "save.bin" cache; each start calls
// back exactly once, and a service that never answers ends by its time-out.
#include <gtest/gtest.h>

#include "engine/data/NrbfReader.h"
#include "services/ServiceRig.h"
#include "services/config/RemoteConfig.h"
#include "shell/orvane/OfflineData.h"
#include "shell/orvane/Utils.h"

namespace {

using Orvane::GameConfig;
using Orvane::OfflineData;
using Orvane::Utils;
using Orvane::SDK::RemoteConfig;

// The id marks where a configuration came from, so the tests can tell "cached", "shipped" and
// "remote" apart by cfgId alone.
GameConfig Named(const std::string& id) {
    GameConfig c;
    c.cfgId = id;
    c.levelsData = std::vector<std::string>{id + "-level"};
    return c;
}

class RemoteConfigTest : public servicestest::ServiceRig {
protected:
    enum class Cache { None, Good, Damaged };
    // Must return void, because ASSERT_TRUE leaves the function with a plain return. A failure
    // ends this helper and is recorded, but the calling test runs on.
    void PutCache(Cache cache) {
        if (cache == Cache::Good) {
            ASSERT_TRUE(Utils::SaveFile(Orvane::GameConfigImage::ToImage(Named("cached")), "save.bin"));
        }
        if (cache == Cache::Damaged) {
            ASSERT_TRUE(Utils::SaveString("not an image", "save.bin"));
        }
    }
    // Two different markers, so a failure shows whether nothing could be loaded from "save.bin" or
    // an image was loaded that holds no configuration.
    std::string CachedId() {
        auto v = Utils::LoadFile("save.bin");
        if (!v) return "<none>";
        auto c = Orvane::GameConfigImage::FromImage(*v);
        return c ? c->cfgId : "<unreadable>";
    }
    std::string FileUrl() const { return server.Url("/files/config.json"); }
};

// Each row sets up the device and the service, runs one load and checks the outcome. Where the
// shipped image is delivered, it also becomes the cache and "ConfigURL" is emptied. That matters
// later: a stored address equal to the one the service names means no download, as the "same
// address" rows show.
TEST_F(RemoteConfigTest, DecisionTable) {
    enum Mode { Offline, Online };
    struct Case {
        const char* what;
        Mode mode;
        bool newBuild;
        Cache cache;
        bool storedUrlIsFile;        // "ConfigURL" names the file the service names
        int serviceStatus;           // 0: nothing listens
        const char* serviceMessage;  // nullptr: a reply that is not a ResponseData
        // 0 means the file isn't expected to be asked for; the service would answer 404. The same
        // holds for proxyStatus.
        int fileStatus;
        const char* fileBody;
        int proxyStatus;
        const char* proxyBody;
        // expected
        const char* delivered;
        const char* cachedAfter;
        const char* configUrlAfter;  // "<file>" for the file's address, "<same>" unchanged
        // True once the service gave a usable answer, even when the cache or the shipped image is
        // delivered, as in "no address in the reply". It stays false if the file named by the
        // service couldn't be had.
        bool onlineLoaded;
        size_t downloads;
        size_t proxied;
    };
    const char* kRemote = R"({"cfgId":"remote","levelsData":["r"]})";
    const char* kProxied = R"({"cfgId":"proxied"})";
    // A status of 204 counts as a failure just like 500. The proxy is tried when the download
    // fails, but not when a file arrives that is no configuration. With the address unchanged the
    // cache is kept even for a new build, whereas a failed service and a new build lead to the
    // shipped image.
    const Case cases[] = {
        {"offline, same build, cache", Offline, false, Cache::Good, false, 200, "", 0, "", 0, "", "cached",
         "cached", "<same>", false, 0, 0},
        {"offline, new build", Offline, true, Cache::Good, false, 200, "", 0, "", 0, "", "shipped", "shipped",
         "", false, 0, 0},
        {"offline, first run", Offline, false, Cache::None, false, 200, "", 0, "", 0, "", "shipped",
         "shipped", "", false, 0, 0},
        {"offline, damaged cache", Offline, false, Cache::Damaged, false, 200, "", 0, "", 0, "", "shipped",
         "shipped", "", false, 0, 0},
        {"service error, same build", Online, false, Cache::Good, false, 500, "", 0, "", 0, "", "cached",
         "cached", "<same>", false, 0, 0},
        {"service unreachable, new build", Online, true, Cache::Good, false, 0, "", 0, "", 0, "", "shipped",
         "shipped", "", false, 0, 0},
        {"service status 204", Online, false, Cache::Good, false, 204, "", 0, "", 0, "", "cached", "cached",
         "<same>", false, 0, 0},
        {"new address", Online, true, Cache::Good, false, 200, "<file>", 200, kRemote, 0, "", "remote",
         "remote", "<file>", true, 1, 0},
        {"same address, new build", Online, true, Cache::Good, true, 200, "<file>", 200, kRemote, 0, "",
         "cached", "cached", "<file>", true, 0, 0},
        {"same address, damaged cache", Online, false, Cache::Damaged, true, 200, "<file>", 200, kRemote, 0,
         "", "shipped", "shipped", "", true, 0, 0},
        {"no address in the reply", Online, false, Cache::Good, false, 200, "no config", 0, "", 0, "",
         "shipped", "shipped", "", true, 0, 0},
        {"unreadable reply", Online, false, Cache::Good, false, 200, nullptr, 0, "", 0, "", "shipped",
         "shipped", "", true, 0, 0},
        {"download fails, proxy answers", Online, false, Cache::Good, false, 200, "<file>", 404, "", 200,
         kProxied, "proxied", "proxied", "<file>", true, 1, 1},
        {"download and proxy fail", Online, false, Cache::Good, false, 200, "<file>", 404, "", 502, "",
         "cached", "cached", "<same>", false, 1, 1},
        {"download and proxy fail, new build", Online, true, Cache::Good, false, 200, "<file>", 500, "", 500,
         "", "shipped", "shipped", "", false, 1, 1},
        {"downloaded file is not a configuration", Online, false, Cache::Good, false, 200, "<file>", 200,
         "<html>", 0, "", "cached", "cached", "<same>", false, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh device folder for each case.
        testsupport::TempDataFolder folder("remote-config-case");
        folder.SetStreamingAssets(streaming->path());
        Ship(Named("shipped"));
        PutCache(c.cache);
        // The rig's build number is 7, so a stored "6" makes this a new build. The "first run" row
        // stores the current number too; what sets it apart is the missing cache.
        OfflineData::SetString("BUILD_NUMBER", c.newBuild ? "6" : info.buildNumber);
        const std::string before = c.storedUrlIsFile ? FileUrl() : "https://old.invalid/config.json";
        OfflineData::SetString("ConfigURL", before);

        // A server for each case, so the request counts checked below start at zero.
        loopback::Server service;
        Orvane::GameInfo gi = info;
        gi.apiURL =
            engine::Base64::Encode(c.serviceStatus ? service.Url("/api/") : loopback::RefusedUrl("/api/"));
        std::string message = c.serviceMessage && std::string(c.serviceMessage) == "<file>"
                                  ? service.Url("/files/config.json")
                                  : (c.serviceMessage ? c.serviceMessage : "");
        // The stored address must be this service's file address for the "same" cases.
        if (c.storedUrlIsFile) OfflineData::SetString("ConfigURL", service.Url("/files/config.json"));
        // Read back after both possible writes above, so "<same>" is compared with what was really
        // stored when the load began.
        const std::string storedBefore = OfflineData::GetString("ConfigURL");
        // A null message sends "[oops", which is not JSON. With status 0 this reply goes unused,
        // since the address given to the loader refuses connections.
        service.Reply("/api/rc/config", c.serviceStatus,
                      c.serviceMessage ? "{\"message\":\"" + message + "\"}" : std::string("[oops"),
                      "application/json");
        service.Reply("/files/config.json", c.fileStatus ? c.fileStatus : 404, c.fileBody,
                      "application/json");
        std::string link;
        // Keeps the address the proxy was asked to fetch; it must be that of the file whose direct
        // download failed.
        service.On("/api/game/proxy", [&](const httplib::Request& req, httplib::Response& res) {
            link = req.get_param_value("link");
            res.status = c.proxyStatus ? c.proxyStatus : 404;
            res.set_content(c.proxyBody, "application/json");
        });

        RemoteConfig remote(&*device);
        // Counted rather than flagged, so a second call is caught as well as a missing one.
        int calls = 0;
        std::string delivered;
        auto take = [&](const GameConfig& g) {
            calls++;
            delivered = g.cfgId;
        };
        // The offline entry is told whether the build is new, so the test works it out first; the
        // online entry gets the game info instead.
        if (c.mode == Offline)
            ASSERT_TRUE(Run(remote.LoadOfflineConfig(take, RemoteConfig::IsNewBuild(gi))));
        else
            ASSERT_TRUE(Run(remote.StartLoadingConfig(gi, take)));

        EXPECT_EQ(calls, 1);
        EXPECT_EQ(delivered, c.delivered);
        EXPECT_EQ(CachedId(), c.cachedAfter);
        const std::string url = OfflineData::GetString("ConfigURL");
        if (std::string(c.configUrlAfter) == "<same>")
            EXPECT_EQ(url, storedBefore);
        else if (std::string(c.configUrlAfter) == "<file>")
            EXPECT_EQ(url, service.Url("/files/config.json"));
        else
            EXPECT_EQ(url, c.configUrlAfter);
        EXPECT_EQ(remote.IsOnlineConfigLoaded(), c.onlineLoaded);
        // The busy mark has to be cleared on failures too, because a load started while another
        // runs ends without calling back.
        EXPECT_FALSE(remote.IsRequestingConfig());
        EXPECT_EQ(service.Count("/files/config.json"), c.downloads);
        EXPECT_EQ(service.Count("/api/game/proxy"), c.proxied);
        if (c.proxied) {
            EXPECT_EQ(link, service.Url("/files/config.json"));
        }
        // The damaged file is set aside under another name, not lost, while "save.bin" receives
        // the shipped image.
        if (c.cache == Cache::Damaged) {
            EXPECT_TRUE(Utils::IsSaveFileExist("save.bin.damaged"));
        }
    }
}

TEST_F(RemoteConfigTest, TheRequestCarriesTheBuildAndTheUserIdWithTheToken) {
    Ship(Named("shipped"));
    // "none" is no address, so no download follows and the last request the server saw is the one
    // under test.
    server.Reply("/api/rc/config", 200, R"({"message":"none"})", "application/json");
    RemoteConfig remote(&*device);
    // A null callback is accepted; the request is sent all the same.
    ASSERT_TRUE(Run(remote.StartLoadingConfig(info, nullptr)));
    ASSERT_EQ(server.Count("/api/rc/config"), 1u);
    loopback::Seen s = server.Last();
    EXPECT_EQ(s.method, "POST");
    EXPECT_EQ(s.Header("Orvane-Token"), "T0KEN-secret");
    EXPECT_EQ(s.Header("Content-Type"), "application/json");
    // Compared as text, so key order counts. The build number goes out as a number although the
    // game info holds it as text, and the unknown user id and platform are sent empty rather than
    // left out.
    EXPECT_EQ(s.body, R"({"bundleId":"com.orvane.drivegame","ovUid":"","platform":"","buildNumber":7})");
}

TEST_F(RemoteConfigTest, WithoutEvenTheShippedImageTheDefaultsStillCome) {
    // The folder has to exist before the unreadable image can be put in it.
    std::filesystem::create_directories(streaming->path() + "/Config");
    ASSERT_TRUE(engine::AtomicFile::Write(streaming->File("Config/data.bin"), std::string_view("garbage")));
    for (bool online : {false, true}) {
        SCOPED_TRACE(online ? "online, no address" : "offline");
        server.Reply("/api/rc/config", 200, R"({"message":"none"})", "application/json");
        RemoteConfig remote(&*device);
        int calls = 0;
        // Starts as something other than the defaults, so the comparison below can't pass unless
        // the callback really delivered them.
        GameConfig got = Named("x");
        auto take = [&](const GameConfig& g) {
            calls++;
            got = g;
        };
        ASSERT_TRUE(
            Run(online ? remote.StartLoadingConfig(info, take) : remote.LoadOfflineConfig(take, true)));
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(got, GameConfig{});
        // The shipped image is cached when it is used, but the bare defaults are not: stored, they
        // would pass for a good cache at the next offline start of the same build.
        EXPECT_FALSE(Utils::IsSaveFileExist("save.bin"));  // no fallback is cached
    }
}

TEST_F(RemoteConfigTest, ASecondLoadWhileOneRunsEndsWithoutCallingBack) {
    Ship(Named("shipped"));
    // The delay of 200 ms keeps the first load waiting while the second one starts and ends.
    server.On("/api/rc/config", [](const httplib::Request&, httplib::Response& res) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        res.set_content(R"({"message":"none"})", "application/json");
    });
    RemoteConfig remote(&*device);
    int first = 0, second = 0;
    // Started without waiting for it, unlike Run, which drives the second load to its end. The
    // world has to be ticked further below for this one to finish.
    engine::RoutineHandle h =
        world->StartRoutine(remote.StartLoadingConfig(info, [&](const GameConfig&) { first++; }), nullptr);
    ASSERT_TRUE(Run(remote.StartLoadingConfig(info, [&](const GameConfig&) { second++; })));
    ASSERT_TRUE(loopback::PollUntil(
        engine::HttpClient::Shared(), [&] { return !h.IsRunning(); }, [&] { world->Tick(); }));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    // Once a usable answer came, the later check asks nothing.
    ASSERT_TRUE(Run(remote.StartCheckingNewConfig(info, [&](const GameConfig&) { second++; })));
    EXPECT_EQ(second, 0);
    // One request in total: neither the second load nor the later check reached the service.
    EXPECT_EQ(server.Count("/api/rc/config"), 1u);
}

// A service that takes the connection and never answers: the request ends by its 5 s
// time-out and the game goes on with what it has.
TEST_F(RemoteConfigTest, AServiceThatNeverAnswersEndsByItsTimeOut) {
    Ship(Named("shipped"));
    loopback::SilentPort silent;
    Orvane::GameInfo gi = info;
    gi.apiURL = engine::Base64::Encode(silent.Url("/api/"));
    RemoteConfig remote(&*device);
    std::string delivered;
    const auto start = std::chrono::steady_clock::now();
    // The limit of 25 leaves ample room above the 5 s time-out, so a slow machine doesn't fail the
    // test. No cache was put in place, so the shipped image is what remains.
    ASSERT_TRUE(Run(remote.StartLoadingConfig(gi, [&](const GameConfig& g) { delivered = g.cfgId; }), 25));
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(delivered, "shipped");
    // The lower bound shows that the load waited for the time-out instead of failing at once; half
    // a second is allowed for timer differences.
    EXPECT_GE(took, 4.5);
}

// A configuration file that never comes: the download and then the proxy retry each end
// by their 30 s time-out, and the cache is delivered.
TEST_F(RemoteConfigTest, ADownloadThatNeverComesEndsByItsTimeOuts) {
    Ship(Named("shipped"));
    // Marks the build as unchanged. With a new build the cache would be passed over and "shipped"
    // delivered.
    OfflineData::SetString("BUILD_NUMBER", info.buildNumber);
    ASSERT_TRUE(Utils::SaveFile(Orvane::GameConfigImage::ToImage(Named("cached")), "save.bin"));
    loopback::SilentPort silent;
    // The service itself answers at once; it is the address it names that stays silent.
    server.Reply("/api/rc/config", 200, "{\"message\":\"" + silent.Url("/config.json") + "\"}",
                 "application/json");
    RemoteConfig remote(&*device);
    // Sends the retry to the silent port as well, so it has to time out like the download.
    remote.SetProxyAddress(silent.Url("/"));
    std::string delivered;
    // Two time-outs of 30 s make 60, so the limit of 90 leaves room for both.
    ASSERT_TRUE(Run(remote.StartLoadingConfig(info, [&](const GameConfig& g) { delivered = g.cfgId; }), 90));
    EXPECT_EQ(delivered, "cached");
    // The service answered, but its file never came, so this doesn't count as loaded.
    EXPECT_FALSE(remote.IsOnlineConfigLoaded());
}

}  // namespace
