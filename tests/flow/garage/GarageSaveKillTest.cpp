// A car save killed while it is written: a child process repaints a car again and again
// through the game's own code (each paint saved at once, as a paid paint is), telling the
// parent after each; the parent kills it with SIGKILL at a random moment, starts the
// application again on the same store and finds the car's save readable, holding the last
// acknowledged paint or the one that was being written, never a damaged save set aside.
//
// DG_KILL_ROUNDS sets the number of kills (60 by default), DG_KILL_SEED the random seed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/store/Preferences.h"
#include "flow/AppRig.h"
#include "flow/CatalogueFixture.h"
#include "flow/CatalogueReader.h"
#include "shell/orvane/OfflineData.h"

namespace {

constexpr int kPaints = 200000;
constexpr int kMaxDelayMicros = 20000;
constexpr const char* kCar = "Coupe";

int EnvInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

// The i-th paint, packed: every one differs from the last.
int PaintOf(int i) { return 0x010203 + i; }

class GarageSaveKillTest : public apptest::AppRig {
protected:
    void SetUp() override {
        AppRig::SetUp();
        prefs = data + "/" + engine::Preferences::kFileName;
        app->Init();
        Reload();
    }
    // As a start does: the catalogue set and every car's save read from the store.
    void Reload() {
        std::string error;
        auto c = CatalogueReader::ReadBytes(cataloguetest::Zip(cataloguetest::BaseEntries()), &error);
        ASSERT_TRUE(c) << error;
        app->SetCatalogue(std::move(*c));
    }
    [[noreturn]] void Child(int first, int ack) {
        engine::Preferences::OpenShared(prefs);
        for (int i = first; i < kPaints; ++i) {
            app->SetCarColor(kCar, GameApplication::GetColorFromValue(PaintOf(i)), true);
            if (write(ack, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(2);
        }
        _exit(0);
    }
    std::string prefs;
};

TEST_F(GarageSaveKillTest, AKilledPaintLeavesTheOldOrTheNewSaveNeverABrokenOne) {
    const int rounds = EnvInt("DG_KILL_ROUNDS", 60);
    const unsigned seed =
        static_cast<unsigned>(EnvInt("DG_KILL_SEED", static_cast<int>(std::random_device{}())));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delay(0, kMaxDelayMicros);
    SCOPED_TRACE("DG_KILL_SEED=" + std::to_string(seed));
    const int fresh = app->GetCarSave(kCar)->color;

    int next = 0;  // the first paint not acknowledged yet
    for (int round = 0; round < rounds && next < kPaints; ++round) {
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
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended before the kill";
        for (int v = 0; read(fds[0], &v, sizeof v) == static_cast<ssize_t>(sizeof v);) {
            ASSERT_EQ(v, next);
            next = v + 1;
        }
        close(fds[0]);

        engine::LogCapture log;
        engine::Preferences::OpenShared(prefs);
        Reload();
        for (const auto& line : log.Lines())
            EXPECT_NE(line.level, engine::LogLevel::Error)
                << "a kill must not look like damage: " << line.text;
        const int acknowledged = next > 0 ? PaintOf(next - 1) : fresh;
        const int color = app->GetCarSave(kCar)->color;
        ASSERT_TRUE(color == acknowledged || color == PaintOf(next))
            << "the save holds " << color << ", neither the acknowledged " << acknowledged << " nor the next "
            << PaintOf(next);
        ASSERT_FALSE(Orvane::OfflineData::ContainsKey(std::string(GameApplication::CAR_SAVE_PREFIX) + kCar +
                                                      GameApplication::DAMAGED_SUFFIX));
        // A paint written but not acknowledged counts as the last one.
        if (color == PaintOf(next)) ++next;
    }
    EXPECT_GT(next, 0) << "no paint was written in any round";
}

}  // namespace
