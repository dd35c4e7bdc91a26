// Peak memory of a headless level: the process's high-water mark of resident memory (VmHWM)
// after loading a song's level and playing up to 30 s of it (unsteered, so it may end sooner). Each song must
// run in a process of its own (the mark never goes down): bench/measure_level_memory.sh runs them one by one.
// Target: under 60 MB, and the same for a long song as for a short one.
//
// Counters: peak_mb (VmHWM), rss_mb (VmRSS at the end), target_mb.
//
// Results, Release (g++ 12 -O3): demo songs 46.7-47.1 MB, the 8-minute song 52.8 MB (its Ogg
// bytes, 7.6 MB, are held whole). The whole game headless (play-level SONG normal --headless
// --bot under /usr/bin/time), which boots the menus too: before 125-128 MB, after 91 MB.
#include <benchmark/benchmark.h>

#include <chrono>

#include "LevelBenchRig.h"
#include "engine/core/Time.h"

namespace {

constexpr double kTargetMb = 60.0;
constexpr double kPlaySeconds = 30.0;

void BM_LevelPeakMemory(benchmark::State& state) {
    const std::string song = levelbench::SongName(state.range(0));
    for (auto _ : state) {
        levelbench::Rig rig;
        std::string error;
        if (!rig.Start(song, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        if (rig.LoadToFirstRunningFrame() < 0) {
            state.SkipWithError(("the level " + song + " did not start").c_str());
            return;
        }
        // Headless frames run on the manual clock: play by the game's own time.
        const double start = engine::Time::timeAsDouble();
        const auto wallLimit = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (engine::Time::timeAsDouble() - start < kPlaySeconds &&
               rig.game().GetState() == Game::State::RUN && std::chrono::steady_clock::now() < wallLimit)
            rig.Tick();
        state.counters["played_s"] = engine::Time::timeAsDouble() - start;
        state.counters["peak_mb"] = levelbench::StatusMB("VmHWM:");
        state.counters["rss_mb"] = levelbench::StatusMB("VmRSS:");
    }
    state.counters["target_mb"] = kTargetMb;
    state.SetLabel(song);
}

BENCHMARK(BM_LevelPeakMemory)->DenseRange(0, 3)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
