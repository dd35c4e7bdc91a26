// Reading a beatmap happens once at level start, on the main thread, so its cost is a hitch.
// The generated map is far larger than any song (an hour of dense notes) to show the per-line cost.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "gameplay/music/BeatmapReader.h"

namespace {

std::string MakeBeatmap(int notes) {
    std::string text = "[General]\nAudio=song.wav\nLeadInTime=2000\nVersion=1\n[Beats]\n";
    for (int i = 0; i < notes / 400 + 1; ++i) {
        text += std::to_string(i * 60000) + "," + (i % 2 ? "127.5" : "140") + "\n";
    }
    text += "[Notes]\n";
    for (int i = 0; i < notes; ++i) {
        const int time = 1000 + i * 120;
        const int lane = (i * 7) % 3;
        switch (i % 10) {
            case 0:
                text += std::to_string(time) + ",obstacle," + std::to_string(lane) + ",0\n";
                break;
            case 1:
            case 2:
            case 3:
                text += std::to_string(time) + ",line,1.5,1\n";
                break;
            case 4:
                text += std::to_string(time) + ",line,2,1,end\n";
                break;
            default:
                text += std::to_string(time) + ",point," + std::to_string(lane) + "," + (i % 4 ? "0" : "1") +
                        "\n";
        }
    }
    text += "[Events]\n";
    for (int i = 0; i < notes / 20; ++i) {
        const int time = 1000 + i * 2400;
        text += std::to_string(time) + (i % 3 == 0   ? ",checkpoint\n"
                                        : i % 3 == 1 ? ",set_color,dusk\n"
                                                     : ",reset_color\n");
    }
    text += "[Tracks]\n";
    for (int i = 0; i < notes / 100 + 1; ++i)
        text += (i % 2 ? "CurveLeft," : "Straight,") + std::to_string(1 + i % 5) + "\n";
    return text;
}

void BM_ReadBeatmap(benchmark::State& state) {
    engine::Log::SetStderr(false);
    const std::string text = MakeBeatmap(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Music::Beatmap map;
        Music::BeatmapReader reader([](std::string_view name) { return name == "checkpoint"; });
        if (!reader.Read(text, map)) state.SkipWithError("generated beatmap refused");
        benchmark::DoNotOptimize(map.hitObjects.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    state.SetItemsProcessed(state.iterations() * state.range(0));
    engine::Log::SetStderr(true);
}
// 2000 notes is a dense song; 200000 is the stress case.
BENCHMARK(BM_ReadBeatmap)->Arg(2000)->Arg(200000)->Unit(benchmark::kMillisecond);

}  // namespace
