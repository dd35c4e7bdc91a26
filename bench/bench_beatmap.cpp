// Reading a beatmap happens once at level start, on the main thread, so its cost is a hitch.
// The generated map is far larger than any song (an hour of dense notes) to show the per-line cost.
// Target: at least 500 MB/s on a 1 MB beatmap (BM_ReadBeatmap1MB) in a Release build.
//
// Results, Release (g++ 12 -O3), on the 8-core build machine with software GL (lscpu: AMD EPYC
// under KVM, 15 vCPUs shown, shared with other builds):
//   BM_ReadBeatmap1MB (1.0 MB, 47,860 notes)   4.8 ms, 205 MB/s (clang 14: 4.1 ms, 246 MB/s);
//                                              96-98 MB/s before the reader's line scan, field
//                                              split and number fast paths
//   BM_ReadBeatmap/2000                        0.20 ms, 175 MB/s
//   BM_ReadBeatmap/200000                      19 ms, 205 MB/s
//   later, on the same machine under other builds' load:
//     before notes made in place, inline number reads, unset field slots, a flat open-line list:
//       BM_ReadBeatmap1MB 4.9-5.3 ms CPU, 189-204 MB/s
//     after: 2.7-3.2 ms, 315-370 MB/s (what is left: the byte-wise comma split and the line
//     scan, about half; making the notes, a fifth)
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "gameplay/music/BeatmapReader.h"

namespace {

std::string Text(int32_t v) {
    char buf[16];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, end);
}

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

// A beatmap the size of a long, dense chart (1 MB) written as the editor writes one: every note
// kind, hold lines with fractional lanes and "end" markers, tempo changes, events of every name
// the game knows and some it does not, comments and a varied track list. Deterministic, so runs
// compare (one draw a statement: the order of calls inside one expression is the compiler's).
std::string MakeRealisticBeatmap(size_t targetBytes) {
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    constexpr const char* LANES[] = {"0", "1", "2", "0.5", "1.5"};
    constexpr const char* TEMPI[] = {"128", "127.5", "140", "96.25", "174"};
    constexpr const char* COLORS[] = {"dusk", "night", "neon", "sunrise"};
    constexpr const char* TRACKS[] = {"Straight", "CurveLeft", "CurveRight", "Hill", "Tunnel", "Bridge"};

    std::string beats, notes, events, tracks;
    int32_t time = 1500;
    int holdIndex = 1;
    while (beats.size() + notes.size() + events.size() + tracks.size() < targetBytes) {
        // One phrase: a tempo point, about 32 notes, a few events and a track run or two.
        beats += Text(time - 500) + "," + TEMPI[next(5)] + "\n";
        if (next(4) == 0) notes += "// phrase at " + Text(time) + "\n";
        for (int n = 0; n < 32;) {
            const uint32_t kind = next(20);
            if (kind < 10) {
                const char* lane = LANES[next(3)];
                const char* size = next(4) == 0 ? "1" : "0";
                notes += Text(time) + ",point," + lane + "," + size + "\n";
                ++n;
            } else if (kind < 13) {
                notes += Text(time) + ",obstacle," + LANES[next(3)] + ",0\n";
                ++n;
            } else {
                // A hold line of 2 to 5 notes, now and then a point of another lane inside it.
                const int points = 2 + static_cast<int>(next(4));
                const int index = holdIndex;
                holdIndex = holdIndex % 4 + 1;
                for (int p = 0; p < points; ++p) {
                    const bool last = p == points - 1;
                    const char* lane = LANES[next(5)];
                    const char* parameters =
                        last ? (next(3) == 0 ? ",end 0.5" : ",end") : (next(6) == 0 ? ",1 1.5" : "");
                    notes += Text(time) + ",line," + lane + "," + Text(index) + parameters + "\n";
                    if (!last && next(5) == 0) {
                        notes += Text(time + 60) + ",point," + LANES[next(3)] + ",0\n";
                        ++n;
                    }
                    time += 120 + static_cast<int32_t>(next(240));
                }
                n += points;
                continue;
            }
            time += 90 + static_cast<int32_t>(next(300));
        }
        switch (next(4)) {
            case 0:
                events += Text(time) + ",checkpoint\n";
                break;
            case 1:
                events += Text(time) + ",set_color," + COLORS[next(4)] + "\n";
                break;
            case 2:
                events += Text(time) + ",reset_color\n";
                break;
            default:
                events += Text(time) + ",camera_shake,0.25\n";
        }
        const char* track = TRACKS[next(6)];
        tracks += std::string(track) + "," + Text(1 + static_cast<int>(next(8))) + "\n";
    }
    return "[General]\nAudio=song.wav\nLeadInTime=2000\nVersion=1\n\n[Beats]\n" + beats + "\n[Notes]\n" +
           notes + "\n[Events]\n" + events + "\n[Tracks]\n" + tracks;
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

// Target: at least 500 MB/s (decimal megabytes) in a Release build.
void BM_ReadBeatmap1MB(benchmark::State& state) {
    engine::Log::SetStderr(false);
    const std::string text = MakeRealisticBeatmap(1'000'000);
    size_t notes = 0;
    for (auto _ : state) {
        Music::Beatmap map;
        Music::BeatmapReader reader([](std::string_view name) { return name == "checkpoint"; });
        if (!reader.Read(text, map)) state.SkipWithError("generated beatmap refused");
        notes = map.hitObjects.size();
        benchmark::DoNotOptimize(map.hitObjects.data());
    }
    const double bytes = static_cast<double>(state.iterations()) * static_cast<double>(text.size());
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
    state.counters["MB_per_s"] = benchmark::Counter(bytes / 1e6, benchmark::Counter::kIsRate);
    state.counters["text_bytes"] = static_cast<double>(text.size());
    state.counters["notes"] = static_cast<double>(notes);
    engine::Log::SetStderr(true);
}
BENCHMARK(BM_ReadBeatmap1MB)->Unit(benchmark::kMillisecond);

}  // namespace
