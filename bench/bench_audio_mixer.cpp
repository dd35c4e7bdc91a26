// Mixer cost of a level's sound: one looping stereo music voice and the level's three hit-sound
// voices (EffectsPlayer), rendered 10 ms at a time (480 frames at 48 kHz) through the manual
// virtual device. Budget: under 2 % of one core, i.e. under 200 us per 10 ms buffer.
//
// Results, Release (g++ 12 -O3), on the 8-core build machine with software GL (lscpu: AMD EPYC
// under KVM, 15 vCPUs shown, shared with other builds), mean over the run:
//   music clip 48 kHz (straight copy)   9.2 us a buffer   0.09 % of a core
//   music clip 44.1 kHz (resampled)     12.3 us a buffer  0.12 % of a core
// Both far under the 200 us budget; the effects play 3 at a time throughout (effects_playing), two
// of them resampled from 44.1 kHz, which is most of the cost. The figure includes the main
// thread's side (a new hit sound every 8 buffers, Update).
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioVoice.h"
#include "engine/audio/EffectsPlayer.h"
#include "engine/audio/VirtualAudioDevice.h"

using namespace engine;

namespace {

constexpr int kRate = 48000;
constexpr int kBufferFrames = 480;  // 10 ms

double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// A clip with some content in it (a chord with a slow swell), so nothing is trivially silent.
std::shared_ptr<AudioClip> Tone(double seconds, int rate, int channels, float pitch) {
    const size_t frames = static_cast<size_t>(seconds * rate);
    std::vector<float> s(frames * static_cast<size_t>(channels));
    for (size_t f = 0; f < frames; ++f) {
        const float t = static_cast<float>(f) / static_cast<float>(rate);
        const float swell = 0.5f + 0.5f * std::sin(t * 0.7f);
        const float v = 0.2f * swell * (std::sin(t * pitch) + 0.5f * std::sin(t * pitch * 1.5f));
        for (int c = 0; c < channels; ++c) s[f * static_cast<size_t>(channels) + static_cast<size_t>(c)] = v;
    }
    return AudioClip::FromSamples("tone", std::move(s), channels, rate);
}

// Arg: the music clip's rate (48000: straight copy; 44100: resampled as it plays).
void BM_MixLevelBuffer(benchmark::State& state) {
    const int musicRate = static_cast<int>(state.range(0));
    auto device =
        std::make_unique<VirtualAudioDevice>(VirtualAudioDevice::Mode::Manual, kRate, kBufferFrames);
    VirtualAudioDevice* dev = device.get();
    AudioSystem system(std::move(device));

    // A minute of song: long enough that its samples come from memory, not the cache.
    AudioVoice music = system.CreateVoice();
    music.SetClip(Tone(60.0, musicRate, 2, 2764.6f));
    music.SetLoop(true);
    music.SetOutputGroup("Music");
    music.Play();

    // The hit sounds of a level, of the kinds a level ships: short, mono and stereo, 44.1 and 48 kHz.
    EffectsPlayer effects;
    if (!effects.Initialize(system, 3, "SFX")) {
        state.SkipWithError("no effects voices");
        return;
    }
    const int sounds[] = {effects.Load(Tone(0.4, 44100, 1, 5529.2f)),
                          effects.Load(Tone(0.35, 48000, 2, 4146.9f)),
                          effects.Load(Tone(0.5, 44100, 2, 6911.5f))};

    // Fill the three effect voices before measuring; after that a new hit every 8 buffers keeps
    // all three busy (each sound lasts 35-50 buffers, the oldest is taken).
    for (int s : sounds) effects.Play(s);
    dev->Pump();
    int64_t buffer = 0;
    int64_t playingSum = 0;
    const double cpuStart = ThreadCpuSeconds();
    for (auto _ : state) {
        if (buffer % 8 == 0) {
            EffectsPlayer::PlayOptions o;
            o.volume = 0.8f;
            o.pan = static_cast<float>(buffer % 3) - 1.0f;
            effects.Play(sounds[buffer % 3], o);
        }
        dev->Pump();
        system.Update();
        ++buffer;
        for (int v = 0; v < effects.VoiceCount(); ++v) playingSum += effects.IsVoicePlaying(v);
    }
    if (!music.IsPlaying()) state.SkipWithError("music stopped");

    state.SetItemsProcessed(state.iterations() * kBufferFrames);
    state.counters["effects_playing"] =
        static_cast<double>(playingSum) / static_cast<double>(std::max<int64_t>(1, buffer));
    // CPU time per buffer over the buffer's own 10 ms, as a percentage of one core.
    state.counters["core_percent"] =
        (ThreadCpuSeconds() - cpuStart) / (static_cast<double>(state.iterations()) * 0.01) * 100.0;
}
BENCHMARK(BM_MixLevelBuffer)->Arg(48000)->Arg(44100)->Unit(benchmark::kMicrosecond);

}  // namespace
