// The whole start-up, as drivegame runs it, against fake maker services on the loopback
// address: online, offline (nothing listening), a service that accepts and never answers, a
// configuration without a level list, a missing configuration asset, and an offline start
// after an online one, of the same build or of a new one. Each
// start must reach its first screen (here the login screen: a fresh data folder has no
// sign-in), bounded by the services' time-outs, or fail as it should.
//
// Each start is a child process: the game's services are single instances that live as long
// as their process, and a start must begin with nothing in memory.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameStart.h"
#include "engine/core/Log.h"
#include "engine/data/Base64.h"
#include "engine/platform/DeviceFacts.h"
#include "flow/Boot.h"
#include "flow/Game.h"
#include "support/LoopbackServer.h"
#include "support/TempDataFolder.h"

namespace {

using Clock = std::chrono::steady_clock;

enum Exit { kFirstScreen = 0, kNotReached = 1, kCreationFailed = 3 };

// One start in this process, until the start-up has ended or 60 s of real time have passed.
int BootOnce(const std::string& dataDir, const std::string& gameInfoFile, const std::string& probe) {
    if (!probe.empty()) {
        engine::DeviceFacts::SetInternetProbe("127.0.0.1", std::atoi(probe.c_str()));
        engine::DeviceFacts::SetReachabilityCacheSeconds(0);
    }
    GameStartOptions o;
    o.headless = true;
    o.dataDir = dataDir;
    o.gameInfoFile = gameInfoFile;
    GameStart start(o);
    if (!start.Boot()) return Boot::CreationFailed() ? kCreationFailed : kNotReached;
    engine::Ref<Boot> boot(start.boot());
    const auto until = Clock::now() + std::chrono::seconds(60);
    while (boot && !boot->IsDone() && Clock::now() < until) start.platform().Tick();
    Game* game = Game::Instance();
    const bool onLogin = game && game->GetState() == Game::State::LOGIN;
    return boot && boot->IsDone() && boot->FirstScreenReached() && onLogin ? kFirstScreen : kNotReached;
}

constexpr const char* kChildTest = "BootSequenceChild.BootsOnce";

int RunChild(const std::string& dataDir, const std::string& gameInfoFile, int probePort) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.push_back("DG_BOOT_DATA=" + dataDir);
    env.push_back("DG_BOOT_INFO=" + gameInfoFile);
    env.push_back("DG_BOOT_PROBE=" + std::to_string(probePort));
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = std::string("--gtest_filter=") + kChildTest;
    char* argv[] = {self.data(), filter.data(), nullptr};
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        execve(self.c_str(), argv, envp.data());
        _exit(127);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(BootSequenceChild, BootsOnce) {
    const char* data = std::getenv("DG_BOOT_DATA");
    const char* info = std::getenv("DG_BOOT_INFO");
    const char* probe = std::getenv("DG_BOOT_PROBE");
    if (!data || !info || !probe) GTEST_SKIP() << "runs only as one start of BootSequenceTest";
    engine::Log::SetStderr(false);
    std::fflush(nullptr);
    _exit(BootOnce(data, info, probe));
}

struct Case {
    const char* name;
    enum class Service { Answers, NoLevelList, Silent, Nothing } service;
    bool writeGameInfo;
    int exit;
    const char* logged;  // a line the start must write
    // When set, an online start of that build ran first on the same data folder.
    const char* earlierBuild = nullptr;
    const char* build = "9";
    const char* notLogged = nullptr;  // a line this start must not write
};

class BootSequenceTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        server.Reply("/api/player/auth", 200, R"({"ovuid":"ov-7"})", "application/json");
        server.Reply("/api/rc/config", 200, R"({"message":")" + server.Url("/files/config.json") + R"("})",
                     "application/json");
        server.Reply("/api/player/promo/fetch/v2", 200, "[]", "application/json");
    }
    std::string WriteGameInfo(const std::string& base, const std::string& build) {
        nlohmann::json info = {{"type", "GameInfo"},
                               {"apiURL", engine::Base64::Encode(base)},
                               {"remoteConfigAPI", "rc/config"},
                               {"trackingConnectAPI", "tracking/connect"},
                               {"trackingEventAPI", "tracking/event"},
                               {"playerAuthAPI", "player/auth"},
                               {"orvaneToken", "T0KEN"},
                               {"buildNumber", build},
                               {"buildVersion", "1.0.0"}};
        std::ofstream(files.File("GameInfo.json")) << info.dump();
        return files.File("GameInfo.json");
    }
    std::string Log() const {
        std::ifstream in(data.File("drivegame.log"));
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    loopback::Server server;
    loopback::SilentPort silent;
    testsupport::TempFolder data{"dg-boot-data"};
    testsupport::TempFolder files{"dg-boot-files"};
};

TEST_P(BootSequenceTest, ReachesItsFirstScreenOrFailsAsItShould) {
    const Case& c = GetParam();
    using S = Case::Service;
    if (c.service == S::NoLevelList)
        server.Reply("/files/config.json", 200, R"({"cfgId":"no-levels"})", "application/json");
    else
        server.Reply("/files/config.json", 200, R"({"cfgId":"remote-1","levelsData":["demo_song_2"]})",
                     "application/json");
    std::string base = server.Url("/api/");
    int probe = server.Port();
    if (c.service == S::Silent) base = silent.Url("/api/");
    if (c.service == S::Nothing) {
        base = loopback::RefusedUrl("/api/");
        probe = std::stoi(base.substr(base.rfind(':') + 1));
    }
    std::size_t logFrom = 0;
    if (c.earlierBuild) {
        const std::string earlier = WriteGameInfo(server.Url("/api/"), c.earlierBuild);
        ASSERT_EQ(RunChild(data.path(), earlier, server.Port()), kFirstScreen) << "the earlier start";
        logFrom = Log().size();
    }
    const std::string info = c.writeGameInfo ? WriteGameInfo(base, c.build) : files.File("none.json");
    const auto began = Clock::now();
    EXPECT_EQ(RunChild(data.path(), info, probe), c.exit);
    EXPECT_LT(Clock::now() - began, std::chrono::seconds(60));
    const std::string log = Log().substr(std::min(logFrom, Log().size()));
    EXPECT_NE(log.find(c.logged), std::string::npos) << "not logged: " << c.logged;
    if (c.notLogged) {
        EXPECT_EQ(log.find(c.notLogged), std::string::npos) << "logged: " << c.notLogged;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Starts, BootSequenceTest,
    ::testing::Values(Case{"Online", Case::Service::Answers, true, kFirstScreen, "\"cfgId\":\"remote-1\""},
                      Case{"NoLevelList", Case::Service::NoLevelList, true, kFirstScreen,
                           "the shipped configuration's are taken"},
                      Case{"NeverAnswers", Case::Service::Silent, true, kFirstScreen, "Loading time"},
                      Case{"Offline", Case::Service::Nothing, true, kFirstScreen,
                           "\"cfgId\":\"localConfig\""},
                      Case{"MissingGameInfo", Case::Service::Answers, false, kCreationFailed,
                           "Please add your GameInfo object to run the game"},
                      // The device keeps the online answer for an offline start of the same build...
                      Case{"OfflineSameBuild", Case::Service::Nothing, true, kFirstScreen,
                           "\"cfgId\":\"remote-1\"", "9", "9", "\"cfgId\":\"localConfig\""},
                      // ...but a new build may not run on what an older one was told.
                      Case{"OfflineNewBuild", Case::Service::Nothing, true, kFirstScreen,
                           "\"cfgId\":\"localConfig\"", "9", "10", "\"cfgId\":\"remote-1\""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
