// The game killed at any moment keeps everything it had acknowledged: a child process
// sets keys in the preferences store and completes levels (the progress file) through
// the game's own code, telling the parent after each; the parent kills it with SIGKILL
// at a random moment, then starts the game again as it starts (the store opened, the
// application's Init) and finds every acknowledged key and level, no damage reported,
// and no temporary file of the killed writes left.
//
// DG_KILL_ROUNDS sets the number of kills (200 by default), DG_KILL_SEED the random seed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/store/AtomicFile.h"
#include "flow/AppRig.h"
#include "flow/Campaign.h"
#include "shell/orvane/OfflineData.h"

namespace {

using apptest::AppRig;

constexpr int kLevels = 20000;
constexpr int kMaxDelayMicros = 25000;

int EnvInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

std::string Level(int i) { return "L" + std::to_string(i); }
std::string KeyOf(int i) { return "kill_" + std::to_string(i); }

class StoreKillTest : public AppRig {
protected:
    void SetUp() override {
        AppRig::SetUp();
        // The cache is one of the folders the start-up clears (the data folder's "cache").
        std::filesystem::create_directories(engine::Folders::TemporaryCache());
        prefs = data + "/" + engine::Preferences::kFileName;
    }
    size_t Leftovers() const {
        size_t n = 0;
        for (const std::string& dir : {data, engine::Folders::TemporaryCache()})
            for (auto& e : std::filesystem::directory_iterator(dir))
                n += engine::AtomicFile::TemporaryWriter(e.path().filename().string()).has_value();
        return n;
    }

    // In the child: keys and levels from `first` on, each acknowledged once both calls
    // have returned. The child opens its own connection to the store, as a new process of
    // the game would.
    [[noreturn]] void Child(int first, int ack) {
        engine::Preferences::OpenShared(prefs);
        for (int i = first; i < kLevels; ++i) {
            Orvane::OfflineData::SetInt(KeyOf(i), i);
            app->SaveLevel(Level(i));
            if (write(ack, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(2);
        }
        _exit(0);
    }

    std::string prefs;
};

TEST_F(StoreKillTest, EverythingAcknowledgedBeforeAKillIsThereAfterTheNextStart) {
    const int rounds = EnvInt("DG_KILL_ROUNDS", 200);
    const unsigned seed =
        static_cast<unsigned>(EnvInt("DG_KILL_SEED", static_cast<int>(std::random_device{}())));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delay(0, kMaxDelayMicros);
    SCOPED_TRACE("DG_KILL_SEED=" + std::to_string(seed));

    std::vector<std::string> names;
    for (int i = 0; i < kLevels; ++i) names.push_back(Level(i));
    app->GenerateLevelList(names);
    app->Init();

    const auto start = std::chrono::steady_clock::now();
    int next = 0;  // the first index not acknowledged yet
    size_t kills = 0, leftovers = 0, killedBeforeAnAck = 0;
    for (int round = 0; round < rounds && next < kLevels; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        engine::Preferences::CloseShared();  // no connection crosses the fork
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            Child(next, fds[1]);
        }
        close(fds[1]);
        // Every other kill lands while the child opens the store and starts; the rest
        // while it writes, counted from its first acknowledgement.
        const int first = next;
        auto take = [&](int v) {
            EXPECT_EQ(v, next);
            next = v + 1;
        };
        if (round % 2) {
            int v = 0;
            if (read(fds[0], &v, sizeof v) == static_cast<ssize_t>(sizeof v)) take(v);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended before the kill";
        ++kills;
        // Every acknowledgement written before the kill is in the pipe.
        for (int v = 0; read(fds[0], &v, sizeof v) == static_cast<ssize_t>(sizeof v);) take(v);
        close(fds[0]);
        killedBeforeAnAck += next == first;
        leftovers += Leftovers();

        // The next start.
        engine::LogCapture log;
        engine::Preferences::OpenShared(prefs);
        app->Init();
        for (const auto& line : log.Lines())
            EXPECT_NE(line.level, engine::LogLevel::Error)
                << "a kill must not look like damage: " << line.text;
        ASSERT_TRUE(engine::Preferences::Shared().IsPersistent());
        for (int i = first; i < next; ++i) {
            ASSERT_EQ(Orvane::OfflineData::GetInt(KeyOf(i), -1), i) << KeyOf(i);
            ASSERT_TRUE(app->GetSavedLevelHashes().count(*Campaign::GetHash(Level(i)))) << Level(i);
        }
        ASSERT_EQ(Leftovers(), 0u) << "the start removes the killed writes' temporary files";
    }
    // Nothing of the earlier rounds went missing on the way.
    for (int i = 0; i < next; ++i) {
        ASSERT_EQ(Orvane::OfflineData::GetInt(KeyOf(i), -1), i) << KeyOf(i);
        ASSERT_TRUE(app->GetSavedLevelHashes().count(*Campaign::GetHash(Level(i)))) << Level(i);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << "[ kills    ] " << kills << " kills (" << killedBeforeAnAck
              << " before any acknowledgement), " << next << " keys and levels acknowledged and found, "
              << leftovers << " temporary files left by the kills and removed at the next start, " << seconds
              << " s, seed " << seed << "\n";
    EXPECT_EQ(kills, static_cast<size_t>(rounds));
}

}  // namespace
