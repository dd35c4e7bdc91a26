// Headless play of the longest demo song at its hardest chart with the steering bot, as
// play-level --headless --bot runs it: song time over wall time (the budget is 200x or more)
// and the process's peak memory (under 200 MB). "ratio" counts the whole run, the level's
// loading (bundle, song decoding, scene, pools) included; "play_ratio" the frames alone.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/store/Folders.h"
#include "engine/store/Preferences.h"
#include "gameplay/drive/DriveLevel.h"
#include "flow/PlaySession.h"
#include "gameplay/music/Beatmap.h"
#include "gameplay/music/BeatmapReader.h"
#include "engine/bundle/SongBundle.h"

namespace {

constexpr const char* kHardestFirst[] = {"expert_plus", "expert", "insane", "hard", "normal", "easy"};

struct Pick {
    std::string song, difficulty;
    double length = 0;  // s, the last note
};

// The demo song whose hardest chart runs longest.
Pick LongestSong() {
    Pick best;
    std::error_code ec;
    const std::string folder = engine::Folders::StreamingAssets() + "/Songs";
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        auto bundle = SongBundle::Open(entry.path().string());
        if (!bundle) continue;
        for (const char* d : kHardestFirst) {
            auto text = bundle->LoadText(d);
            if (!text) continue;
            Music::Beatmap map;
            Music::BeatmapReader reader;
            if (reader.Read(text->text, map) && !map.hitObjects.empty()) {
                const double length = map.hitObjects.back().Time / 1000.0;
                if (length > best.length) best = {entry.path().filename().string(), d, length};
            }
            break;
        }
    }
    return best;
}

double PeakMegabytes() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;  // kB on Linux
}

void BM_HeadlessBotPlay(benchmark::State& state) {
    engine::Log::SetStderr(false);
    std::string tmpl = (std::filesystem::temp_directory_path() / "bench-play-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) {
        state.SkipWithError("no scratch folder");
        return;
    }
    const std::string dir = tmpl;
    engine::Folders::SetPersistentData(dir);
    engine::Preferences::OpenShared(dir + "/" + engine::Preferences::kFileName);
    const Pick pick = LongestSong();
    if (pick.song.empty()) {
        state.SkipWithError("no demo song bundle");
        return;
    }
    double songTime = 0, wallTime = 0, playTime = 0;
    bool won = true;
    for (auto _ : state) {
        engine::PlatformConfig pc;
        pc.headless = true;
        engine::Platform platform(pc);
        DriveGame::PlaySession session;
        DriveGame::PlaySession::Options o;
        o.song = pick.song;
        o.difficulty = pick.difficulty;
        o.bot = true;
        std::string error;
        const auto t0 = std::chrono::steady_clock::now();
        if (!session.Start(o, [&] { platform.Tick(); }, &error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        const auto t1 = std::chrono::steady_clock::now();
        while (!session.IsOver()) platform.Tick();
        const auto t2 = std::chrono::steady_clock::now();
        wallTime += std::chrono::duration<double>(t2 - t0).count();
        playTime += std::chrono::duration<double>(t2 - t1).count();
        const auto r = session.GetResult();
        songTime += r.songTime;
        won = won && r.won;
    }
    state.SetLabel(pick.song + " " + pick.difficulty + (won ? " won" : " LOST"));
    state.counters["song_s"] = songTime / static_cast<double>(state.iterations());
    state.counters["ratio"] = wallTime > 0 ? songTime / wallTime : 0;
    state.counters["play_ratio"] = playTime > 0 ? songTime / playTime : 0;
    state.counters["peak_MB"] = PeakMegabytes();
    engine::Preferences::CloseShared();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_HeadlessBotPlay)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
