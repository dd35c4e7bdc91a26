// Level loading, headless: wall time from the flow controller's LoadLevel to the first running
// frame (scene, bundle, music clip, chart, road, level start), for each demo song and for an
// 8-minute song. Target: under 100 ms, and the same for a long song as for a short one (the music
// streams, so nothing in the load grows with the song).
//
// Counters: first_ms (the first load, nothing cached), min_ms and median_ms over the loads.
//
// Results, Release (g++ 12 -O3), on the build machine shared with other builds (15 vCPUs),
// min / median of the loads:
//   before (the song decoded whole, road pieces built to read their lengths):
//     demo songs 129-159 ms (the first bench of this file, mean of 5); an 8-minute song 473 ms
//   after (the music streamed, lengths from the baked table), min / median of 7:
//     demo songs 48-51 / 52-55 ms; the 8-minute song 60-65 / 60-73 ms (what still grows: the
//     Ogg entry read out of the zip whole, 7.6 MB, and its longer chart and road plan)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "LevelBenchRig.h"

namespace {

constexpr double kTargetMs = 100.0;

void BM_LoadLevel(benchmark::State& state) {
    const std::string song = levelbench::SongName(state.range(0));
    levelbench::Rig rig;
    std::string error;
    if (!rig.Start(song, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<double> ms;
    for (auto _ : state) {
        const double s = rig.LoadToFirstRunningFrame();
        if (s < 0) {
            state.SkipWithError(("the level " + song + " did not start").c_str());
            return;
        }
        ms.push_back(s * 1000.0);
        state.SetIterationTime(s);
    }
    const double first = ms.front();
    std::sort(ms.begin(), ms.end());
    state.counters["first_ms"] = first;
    state.counters["min_ms"] = ms.front();
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["target_ms"] = kTargetMs;
    state.SetLabel(song + (ms[ms.size() / 2] < kTargetMs ? " (within target)" : " (over target)"));
}

BENCHMARK(BM_LoadLevel)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(7)->UseManualTime();

}  // namespace
