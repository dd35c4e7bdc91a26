// The start-up's own cost, headless: `drivegame --headless` from its launch to its first
// interactive screen (a fresh data folder: the login screen), the moment the boot logs
// "[Boot] first screen after". The splash's 3-second minimum comes after that point and is not
// in the figure. The frame budget is wide: on a loaded machine the scene loads take more of
// the headless frames, and the run must still get there. The machine is shared and noisy, so it is run
// several times and the least and the middle time are reported, with the target: under 300 ms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr double kTargetMs = 300;
constexpr int kRuns = 7;

// The reported first-screen time of one run in ms; negative when the run did not report one.
double RunOnce(const std::string& dataDir) {
    std::filesystem::remove_all(dataDir);
    const std::string cmd =
        std::string("\"") + DG_DRIVEGAME + "\" --headless --frames 3000 --data-dir \"" + dataDir + "\" 2>&1";
    const auto began = std::chrono::steady_clock::now();
    FILE* out = popen(cmd.c_str(), "r");
    if (!out) return -1;
    double ms = -1;
    char line[4096];
    const std::string mark = "[Boot] first screen after ";
    while (std::fgets(line, sizeof line, out)) {
        std::string l(line);
        if (ms < 0 && l.find(mark) != std::string::npos)
            ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
    }
    pclose(out);
    return ms;
}

void BM_BootToFirstScreen(benchmark::State& state) {
    // Its own folder: another run of this benchmark on the machine must not clear it midway.
    const std::string dir =
        (std::filesystem::temp_directory_path() / ("dg-bench-boot-" + std::to_string(getpid()))).string();
    std::vector<double> times;
    for (auto _ : state) {
        for (int i = 0; i < kRuns; i++) {
            const double ms = RunOnce(dir);
            if (ms < 0) {
                state.SkipWithError("drivegame reported no first screen");
                return;
            }
            times.push_back(ms);
        }
    }
    std::filesystem::remove_all(dir);
    std::sort(times.begin(), times.end());
    state.counters["least_ms"] = times.front();
    state.counters["median_ms"] = times[times.size() / 2];
    state.counters["target_ms"] = kTargetMs;
    std::printf("boot to first screen: least %.1f ms, median %.1f ms (target < %.0f ms)\n", times.front(),
                times[times.size() / 2], kTargetMs);
}
BENCHMARK(BM_BootToFirstScreen)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
