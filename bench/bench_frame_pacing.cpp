// How well real sleeps hold the windowed game's frame rate: frames with a little work each,
// paced by FramePacer on the steady clock. Reports the rate reached and the longest frame.
// On a loaded machine oversleeps lengthen the worst frame, but the next frame makes them
// up, so the rate reached should stay at the target; above it the pacer is broken.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "engine/core/FramePacer.h"

namespace {

using Steady = std::chrono::steady_clock;

double Since(Steady::time_point t) { return std::chrono::duration<double>(Steady::now() - t).count(); }

// Busy work standing for a frame's update and drawing.
void Work(double seconds) {
    const auto t0 = Steady::now();
    while (Since(t0) < seconds) benchmark::ClobberMemory();
}

void BM_PacedFrames(benchmark::State& state) {
    const int fps = static_cast<int>(state.range(0));
    const double work = state.range(1) / 1000.0;
    engine::FramePacer pacer;
    const auto start = Steady::now();
    auto frameStart = start;
    double worst = 0;
    for (auto _ : state) {
        Work(work);
        pacer.EndFrame(fps);
        worst = std::max(worst, Since(frameStart));
        frameStart = Steady::now();
    }
    const double reached = static_cast<double>(state.iterations()) / Since(start);
    state.counters["fps"] = reached;
    state.counters["worst_frame_ms"] = worst * 1000;
    if (reached > fps * (1 + engine::FramePacer::kSlack))
        state.SkipWithError("frames ran faster than the target");
}
// Target rate, milliseconds of work a frame.
BENCHMARK(BM_PacedFrames)
    ->Args({60, 2})
    ->Args({60, 12})
    ->Args({30, 2})
    ->Iterations(120)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
