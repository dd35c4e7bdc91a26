// Peak memory of a headless level: the process's high-water mark of resident memory (VmHWM)
// after loading a song's level and playing up to 30 s of it (unsteered, so it may end sooner). Each song must
// run in a process of its own (the mark never goes down): bench/measure_level_memory.sh runs them one by one.
// Target: under 60 MB, and the same for a long song as for a short one.
//
// Counters: peak_mb (VmHWM), rss_mb (VmRSS at the end), target_mb.
//
// BM_LiveComponentsLongSong plays the whole 8-minute song with the steering bot and counts the
// world's live components at every minute of song: what a frame has to walk must not creep up
// as the song goes on. Counters: at_1min, min and max of the later minutes, at_end (the last
// full minute), minutes.
//
// Results, Release (g++ 12 -O3): demo songs 34.4-34.5 MB, the 8-minute song 34.5 MB (the music
// streams from the bundle file; while its Ogg bytes, 7.6 MB, were held whole: demo songs
// 34.5-37.8 MB, the 8-minute song 43.5 MB). The whole game headless (play-level SONG normal --headless
// --bot under /usr/bin/time), which boots the menus too: before 125-128 MB, after 91 MB.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "LevelBenchRig.h"
#include "engine/core/Component.h"
#include "engine/core/Time.h"
#include "gameplay/drive/DriveLevel.h"
#include "gameplay/drive/play/SteeringBot.h"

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

void BM_LiveComponentsLongSong(benchmark::State& state) {
    for (auto _ : state) {
        levelbench::Rig rig;
        std::string error;
        if (!rig.Start("long_song", error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        auto* level = rig.LoadToFirstRunningFrame() < 0
                          ? nullptr
                          : dynamic_cast<DriveGame::DriveLevel*>(rig.game().GetLevel());
        if (!level) {
            state.SkipWithError("the long song's level did not start");
            return;
        }
        engine::Object::Create("SteeringBot", level->gameObject()->scene())
            ->AddComponent<DriveGame::SteeringBot>()
            ->SetLevel(level);
        std::vector<size_t> counts;  // at each full minute of song
        const auto wallLimit = std::chrono::steady_clock::now() + std::chrono::seconds(240);
        while (rig.game().GetState() == Game::State::RUN && std::chrono::steady_clock::now() < wallLimit) {
            rig.Tick();
            const auto* l = dynamic_cast<DriveGame::DriveLevel*>(rig.game().GetLevel());
            if (!l) break;
            if (l->GetTrackTime() >= 60.0 * static_cast<double>(counts.size() + 1))
                counts.push_back(engine::World::Get()->FindObjectsOfType<engine::Component>(true).size());
        }
        if (counts.size() < 2) {
            state.SkipWithError("the song ended before its second minute");
            return;
        }
        const auto later = std::minmax_element(counts.begin() + 1, counts.end());
        state.counters["at_1min"] = static_cast<double>(counts.front());
        state.counters["later_min"] = static_cast<double>(*later.first);
        state.counters["later_max"] = static_cast<double>(*later.second);
        state.counters["at_end"] = static_cast<double>(counts.back());
        state.counters["minutes"] = static_cast<double>(counts.size());
        std::string label = "components a minute:";
        for (size_t c : counts) label += " " + std::to_string(c);
        state.SetLabel(label);
    }
}
BENCHMARK(BM_LiveComponentsLongSong)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
