// Headless play with the steering bot, as play-level --headless --bot runs it, on the demo
// chart with the most notes a second and on that chart made ten times as dense (nine more
// points between every two points the bot plays). The figure is song time over the wall
// time of the play loop (the level's load is not in it), printed with its target:
//   densest demo chart   >= 1000x
//   ten times as dense   >= 200x
// Also: "cpu_ratio" is song time over the main thread's CPU time in the play loop (steadier
// than the wall time on a machine other work shares), "ratio" counts the load too, peak_MB is the process's
// peak memory, and the peaks of the world's components and of the targets on the road show what a frame had
// to walk. The label gives the play's score and results: a change to the frame's work must leave them as
// they were (demo_song_3 expert_plus: score 170630; x10: score 1047880).
//
// Results, Release (g++ 12 -O3), the same machine shared with other builds (load 10 to 47), runs of the
// two builds taken in turn, play ratio min / median / max of 3 to 5:
//   before headless particles, the bot's nearest-first obstacle tests, the listed layout, the item steps
//   and settled animators:  densest 411-574 / 461-579 / 503-807, x10 127-177 / 156-190 / 195-216
//   after:                  densest 580-992 / 721-1067 / 823-1248, x10 161-233 / 278-294 / 301-311
// What is left (x10, play loop): the frame walk over the components (its own work 16 %, mostly the
// memory of some 2,800 components touched once a frame), the level's step of each target, the bot's
// sort and obstacle casts (about 8 %), idle animators (about 9 %), destroying and instantiating
// targets (about 15 %), the interface layout (4 %) and the camera rig (4 %).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/bundle/SongBundle.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/store/Folders.h"
#include "engine/store/Preferences.h"
#include "flow/PlaySession.h"
#include "gameplay/drive/DriveLevel.h"
#include "gameplay/drive/targets/Target.h"
#include "gameplay/music/Beatmap.h"
#include "gameplay/music/BeatmapReader.h"

namespace {

constexpr const char* kDifficulties[] = {"easy", "normal", "hard", "insane", "expert", "expert_plus"};

struct Chart {
    std::string song, difficulty, text;
    double notesPerSecond = 0;
};

// The demo chart with the most notes a second of song.
Chart DensestChart() {
    Chart best;
    std::error_code ec;
    const std::string folder = engine::Folders::StreamingAssets() + "/Songs";
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        auto bundle = SongBundle::Open(entry.path().string());
        if (!bundle) continue;
        for (const char* d : kDifficulties) {
            auto text = bundle->LoadText(d);
            if (!text) continue;
            Music::Beatmap map;
            Music::BeatmapReader reader;
            if (!reader.Read(text->text, map) || map.hitObjects.size() < 2) continue;
            const double length = map.hitObjects.back().Time / 1000.0;
            const double rate = length > 0 ? static_cast<double>(map.hitObjects.size()) / length : 0;
            if (rate > best.notesPerSecond) best = {entry.path().filename().string(), d, text->text, rate};
        }
    }
    return best;
}

// The chart with nine more points, evenly spaced, between every two consecutive points that
// no hold line spans; lanes go round so the bot has to steer for them.
std::string TenTimesAsDense(const std::string& chart) {
    std::istringstream in(chart);
    std::ostringstream out;
    std::string line;
    bool inNotes = false, holding = false;
    long prevTime = -1;
    int prevLane = 0;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] == '[') {
            inNotes = line == "[Notes]";
            out << line << '\n';
            continue;
        }
        if (!inNotes || line.empty()) {
            out << line << '\n';
            continue;
        }
        std::vector<std::string> f;
        std::stringstream fields(line);
        for (std::string x; std::getline(fields, x, ',');) f.push_back(x);
        const long time = f.size() >= 4 ? std::stol(f[0]) : -1;
        const bool point = f.size() >= 4 && f[1] == "point";
        if (point && !holding && prevTime >= 0 && time - prevTime >= 20) {
            for (int k = 1; k < 10; k++)
                out << prevTime + (time - prevTime) * k / 10 << ",point," << (prevLane + k) % 3 << ",0\n";
        }
        out << line << '\n';
        if (f.size() >= 4 && f[1] == "line") holding = !(f.size() >= 5 && f[4] == "end");
        if (point) {
            prevTime = time;
            prevLane = std::stoi(f[2]);
        } else {
            prevTime = -1;
        }
    }
    return out.str();
}

// CPU time of the calling thread, seconds.
double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double PeakMegabytes() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;  // kB on Linux
}

struct Scratch {
    Scratch() {
        engine::Log::SetStderr(false);
        std::string tmpl = (std::filesystem::temp_directory_path() / "bench-play-XXXXXX").string();
        if (mkdtemp(tmpl.data())) dir = tmpl;
        engine::Folders::SetPersistentData(dir);
        engine::Preferences::OpenShared(dir + "/" + engine::Preferences::kFileName);
    }
    ~Scratch() {
        engine::Preferences::CloseShared();
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
    std::string dir;
};

void Play(benchmark::State& state, bool dense, double target) {
    Scratch scratch;
    if (scratch.dir.empty()) {
        state.SkipWithError("no scratch folder");
        return;
    }
    const Chart chart = DensestChart();
    if (chart.song.empty()) {
        state.SkipWithError("no demo song bundle");
        return;
    }
    std::string beatmapFile;
    if (dense) {
        beatmapFile = scratch.dir + "/dense.txt";
        std::ofstream(beatmapFile) << TenTimesAsDense(chart.text);
    }
    double songTime = 0, wallTime = 0, playTime = 0, playCpu = 0;
    size_t peakComponents = 0, peakTargets = 0;
    bool won = true;
    DriveGame::PlaySession::Result last;
    for (auto _ : state) {
        engine::PlatformConfig pc;
        pc.headless = true;
        engine::Platform platform(pc);
        DriveGame::PlaySession session;
        DriveGame::PlaySession::Options o;
        o.song = chart.song;
        o.difficulty = chart.difficulty;
        o.beatmapFile = beatmapFile;
        o.bot = true;
        std::string error;
        const auto t0 = std::chrono::steady_clock::now();
        if (!session.Start(
                o, [&] { platform.Tick(); }, &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        const auto t1 = std::chrono::steady_clock::now();
        const double cpu1 = ThreadCpuSeconds();
        int frames = 0;
        while (!session.IsOver()) {
            platform.Tick();
            // Counted now and then, outside the timed loop's own work as far as it can be.
            if (++frames % 600 == 0) {
                peakComponents = std::max(peakComponents,
                                          platform.world().FindObjectsOfType<engine::Component>(true).size());
                peakTargets =
                    std::max(peakTargets, platform.world().FindObjectsOfType<DriveGame::Target>().size());
            }
        }
        const auto t2 = std::chrono::steady_clock::now();
        playCpu += ThreadCpuSeconds() - cpu1;
        wallTime += std::chrono::duration<double>(t2 - t0).count();
        playTime += std::chrono::duration<double>(t2 - t1).count();
        const auto r = session.GetResult();
        last = r;
        songTime += r.songTime;
        won = won && r.won;
    }
    const double playRatio = playTime > 0 ? songTime / playTime : 0;
    // The play's own figures, so a change to the frame's work shows whether the play stayed the same.
    char label[320];
    std::snprintf(label, sizeof label,
                  "%s %s%s %s, score %d (%d good, %d normal, %d bad, %d none, max combo %d): play %.0fx, "
                  "target >= %.0fx: %s",
                  chart.song.c_str(), chart.difficulty.c_str(), dense ? " x10" : "", won ? "won" : "LOST",
                  last.score, last.good, last.normal, last.bad, last.none, last.maxCombo, playRatio, target,
                  playRatio >= target ? "met" : "NOT MET");
    state.SetLabel(label);
    state.counters["song_s"] = songTime / static_cast<double>(state.iterations());
    state.counters["play_ratio"] = playRatio;
    state.counters["target_ratio"] = target;
    state.counters["cpu_ratio"] = playCpu > 0 ? songTime / playCpu : 0;
    state.counters["ratio"] = wallTime > 0 ? songTime / wallTime : 0;
    state.counters["peak_components"] = static_cast<double>(peakComponents);
    state.counters["peak_targets"] = static_cast<double>(peakTargets);
    state.counters["peak_MB"] = PeakMegabytes();
}

void BM_HeadlessBotPlayDensestChart(benchmark::State& state) { Play(state, false, 1000); }
BENCHMARK(BM_HeadlessBotPlayDensestChart)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_HeadlessBotPlayTenTimesDenser(benchmark::State& state) { Play(state, true, 200); }
BENCHMARK(BM_HeadlessBotPlayTenTimesDenser)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
