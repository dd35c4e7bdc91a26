// The game's start, headless: `drivegame --headless --frames 1` from the moment it is
// started to the moment it has exited (loading and relocating its shared libraries, the
// boot, one frame, the teardown), as a player or a script starting it waits for it. The
// machine is shared and noisy, so it is run many times and the least and the middle time
// are reported, with the target: under 40 ms.
//
// Results, Release (g++ 12 -O3), 21 runs, the two builds in turn on the shared machine:
//   before libcurl was loaded on first use (86 libraries):  min 33-39 ms, median 43-44 ms (load ~15);
//                                                           min 45-59 ms, median 77-85 ms (load ~40)
//   after (61 libraries):                                   min 27 ms, median 35-37 ms (load ~15);
//                                                           min 38-40 ms, median 62-67 ms (load ~40)
// What is left: the kernel mapping and faulting in the libraries and the binary (half), the dynamic
// loader (a quarter: SDL2 and the 30 libraries it brings), the preferences store's first durable
// writes (SQLite, fsync) and OpenSSL's start.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr double kTargetMs = 40;
constexpr int kRuns = 21;

// Wall time of one run in ms, or a negative number when it could not be started or was
// killed by a signal (the exit status of a one-frame run says the song had not started yet,
// which is expected).
double RunOnce(const std::string& dataDir) {
    std::string exe = DG_DRIVEGAME;
    std::vector<std::string> args = {exe, "--headless", "--frames", "1", "--data-dir", dataDir};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    const auto t1 = std::chrono::steady_clock::now();
    if (!WIFEXITED(status)) return -1;
    return std::chrono::duration<double, std::milli>(t1 - t0).count();
}

void BM_StartToExit(benchmark::State& state) {
    std::string dir = (std::filesystem::temp_directory_path() / "bench-start-XXXXXX").string();
    if (!mkdtemp(dir.data())) {
        state.SkipWithError("no scratch folder");
        return;
    }
    std::vector<double> ms;
    for (auto _ : state) {
        RunOnce(dir);  // the first run warms the file cache; it is not counted
        for (int i = 0; i < kRuns; i++) {
            const double t = RunOnce(dir);
            if (t < 0) {
                state.SkipWithError("drivegame could not be run");
                break;
            }
            ms.push_back(t);
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    const double median = ms[ms.size() / 2];
    char label[160];
    std::snprintf(label, sizeof label, "min %.1f ms, median %.1f ms, target < %.0f ms: %s", ms.front(),
                  median, kTargetMs, median < kTargetMs ? "met" : "NOT MET");
    state.SetLabel(label);
    state.counters["min_ms"] = ms.front();
    state.counters["median_ms"] = median;
    state.counters["target_ms"] = kTargetMs;
}
BENCHMARK(BM_StartToExit)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
