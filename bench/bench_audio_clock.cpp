// Audio engine budgets: the cost of mixing one output buffer (it must stay far
// below the buffer's own duration, 21.3 ms at 1024 frames), the cost of reading
// the audio clock, and how closely the clock follows real time between buffers.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/VirtualAudioDevice.h"

using namespace engine;

namespace {

std::shared_ptr<AudioClip> Tone(int rate, int channels) {
    std::vector<float> s(static_cast<size_t>(rate) * channels);
    for (size_t i = 0; i < s.size(); ++i) s[i] = 0.1f * std::sin(static_cast<float>(i) * 0.01f);
    return AudioClip::FromSamples("tone", std::move(s), channels, rate);
}

// Args: voices, clip rate (48000: straight copy; 44100: resampled).
void BM_MixBuffer(benchmark::State& state) {
    const int voices = static_cast<int>(state.range(0));
    const int rate = static_cast<int>(state.range(1));
    auto device = std::make_unique<VirtualAudioDevice>(VirtualAudioDevice::Mode::Manual, 48000, 1024);
    VirtualAudioDevice* dev = device.get();
    AudioSystem system(std::move(device));
    auto clip = Tone(rate, 2);
    std::vector<AudioVoice> vs;
    for (int i = 0; i < voices; ++i) {
        vs.push_back(system.CreateVoice());
        vs.back().SetClip(clip);
        vs.back().SetLoop(true);
        vs.back().SetVolume(0.5f);
        vs.back().SetPan(static_cast<float>(i % 3) - 1.0f);
        vs.back().Play();
    }
    dev->Pump();
    for (auto _ : state) dev->Pump();
    state.SetItemsProcessed(state.iterations() * 1024);
    state.counters["buffers_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MixBuffer)->Args({1, 48000})->Args({32, 48000})->Args({32, 44100})->Args({128, 44100});

void BM_DspTimeRead(benchmark::State& state) {
    AudioSystem system(std::make_unique<VirtualAudioDevice>(VirtualAudioDevice::Mode::RealTime, 48000, 1024));
    for (auto _ : state) benchmark::DoNotOptimize(system.DspTime());
}
BENCHMARK(BM_DspTimeRead);

// Reads the clock of a real-time device every 0.5 ms for half a second and
// compares it with the wall clock: the spread of (clock - wall) is the error the
// game's song clock has to smooth; steps backwards must be 0.
void BM_ClockTracksRealTime(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        AudioSystem system(
            std::make_unique<VirtualAudioDevice>(VirtualAudioDevice::Mode::RealTime, 48000, 1024));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const auto start = Clock::now();
        const double dsp0 = system.DspTime();
        double lo = 1e9, hi = -1e9, last = dsp0, maxStep = 0;
        int backwards = 0;
        while (Clock::now() - start < std::chrono::milliseconds(500)) {
            double t = system.DspTime();
            double wall = std::chrono::duration<double>(Clock::now() - start).count();
            double off = (t - dsp0) - wall;
            lo = std::min(lo, off);
            hi = std::max(hi, off);
            if (t < last) ++backwards;
            maxStep = std::max(maxStep, t - last);
            last = t;
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        state.counters["spread_ms"] = (hi - lo) * 1000.0;
        state.counters["max_step_ms"] = maxStep * 1000.0;
        state.counters["backwards"] = backwards;
    }
}
BENCHMARK(BM_ClockTracksRealTime)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
