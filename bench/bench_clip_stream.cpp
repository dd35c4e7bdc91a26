// What one block of streamed music costs the audio thread: the mixer decodes a block (8192
// frames) at a time a little ahead of the play position, on the audio callback. From memory
// the decoder reads the Ogg bytes held in the clip; from the bundle file it also reads them
// from the file (the page cache once warm; a cold read adds the disk's time, not measured
// here). Straight play decodes block after block; a jump seeks first.
//
// Results, Release (g++ 12 -O3), the 8-minute song: straight 365 us a block from memory,
// 386 us from the file; with a jump 633 us and 828 us (the seek rereads the file); a block plays
// 170 ms.
//
// Time per iteration is one block's decode; the counter block_ms is that block's play time
// (the budget a decode must stay far under).
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipStream.h"
#include "engine/bundle/SongBundle.h"
#include "engine/data/ZipArchive.h"

namespace {

const std::string kBundle = std::string(DG_BENCH_SONGS_DIR) + "/long_song";

std::shared_ptr<engine::AudioClip> LoadClip(bool fromFile) {
    auto bundle = SongBundle::Open(kBundle);
    if (!bundle) return nullptr;
    auto clip = bundle->LoadAudioClip("music");
    if (!clip || fromFile) return clip;
    // The same entry's bytes, held as a compressed entry's are.
    std::ifstream in(kBundle, std::ios::binary);
    std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto archive = engine::ZipArchive::OpenMemory(std::move(file));
    auto bytes = archive ? archive->Read("music") : std::nullopt;
    return bytes ? engine::AudioClip::StreamFromMemory(std::move(*bytes), "music") : nullptr;
}

void BM_StreamBlock(benchmark::State& state) {
    const bool fromFile = state.range(0) == 1;
    const bool jump = state.range(1) == 1;
    auto clip = LoadClip(fromFile);
    auto stream = clip ? clip->OpenStream() : nullptr;
    if (!stream || clip->streamedFromFile() != fromFile) {
        state.SkipWithError("cannot stream the long song's music");
        return;
    }
    const int64_t B = engine::ClipStream::kBlockFrames;
    const int64_t blocks = clip->Samples() / B;
    std::vector<float> out(static_cast<size_t>(B) * clip->Channels());
    int64_t block = 0;
    for (auto _ : state) {
        // A jump lands far from the last block, so the decoder seeks.
        block = jump ? (block + blocks / 3 + 1) % blocks : (block + 1) % blocks;
        stream->Read(block * B, static_cast<int>(B), out.data());
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["block_ms"] = 1000.0 * static_cast<double>(B) / clip->Frequency();
    state.SetLabel(std::string(fromFile ? "file" : "memory") + (jump ? ", jumps" : ", straight"));
}

BENCHMARK(BM_StreamBlock)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMicrosecond);

}  // namespace
