// Audio engine budgets: the cost of mixing one output buffer (it must stay far
// below the buffer's own duration, 21.3 ms at 1024 frames), the cost of reading
// the audio clock, and how closely the clock follows real time between buffers.
//
// Results, Release (g++ 12 -O3), on the 8-core build machine with software GL (lscpu: AMD EPYC
// under KVM, 15 vCPUs shown, shared with other builds):
//   BM_MixBuffer (1024 frames)        1 voice 48 kHz 2.4 us; 32 voices 48 kHz 41 us;
//                                     32 voices 44.1 kHz 283 us; 128 voices 44.1 kHz 1.14 ms
//   BM_DspTimeRead                    50 ns
//   BM_ClockTracksRealTime            spread 0.02-0.05 ms, never backwards
//   Clock error over a 3-minute run, 1024-frame buffers, 9613 main-thread frames of 13.7-120 ms
//   (target: under 0.5 ms):
//   BM_ClockErrorManualRun            against frames played: max 0, mean 0 (the manual device's
//                                     time is its frame count, so the clock is exact); against the
//                                     main thread's exact time: max 0.021 ms, mean 0.010 ms (the
//                                     device takes time in whole frames; under one frame)
//   BM_ClockErrorLateCallbacks        wakes late by up to 0 / 0.25 / 1 / 4 ms: max 0.0000008 /
//                                     0.25 / 1.0 / 4.0 ms, mean half of that. The clock is exactly
//                                     as late as the last callback was: the error is the audio
//                                     thread's wake-up lateness, no more, and never accumulates.
//                                     Two buffers asked for back to back (0.25 ms late): max
//                                     21.3 ms, mean 15.9 ms, spread 21.5 ms. Each callback is taken
//                                     to start where the device is playing, so a second buffer
//                                     handed at once puts the clock a buffer ahead until real time
//                                     reaches the end of it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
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

// Main-thread frame lengths of a game near 60 fps: mostly 16.7 ms give or take 3 ms, one frame in
// ten slow (25-40 ms), one in 200 a hitch (60-120 ms). Deterministic.
class FrameTimes {
public:
    explicit FrameTimes(uint64_t seed) : seed_(seed) {}
    double Next() {
        const double u = Uniform();
        if (u < 0.005) return 0.060 + 0.060 * Uniform();
        if (u < 0.105) return 0.025 + 0.015 * Uniform();
        return 1.0 / 60.0 + 0.003 * (2.0 * Uniform() - 1.0);
    }
    double Uniform() {
        seed_ = seed_ * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(seed_ >> 11) / 9007199254740992.0;
    }

private:
    uint64_t seed_;
};

// |clock - reference| over the run; the spread (highest minus lowest signed error) is what is left
// once a constant offset has been calibrated away.
struct ClockError {
    double maxMs = 0, sumMs = 0, lowMs = 1e300, highMs = -1e300;
    int64_t samples = 0;
    void Add(double seconds) {
        const double ms = seconds * 1000.0;
        maxMs = std::max(maxMs, std::abs(ms));
        sumMs += std::abs(ms);
        lowMs = std::min(lowMs, ms);
        highMs = std::max(highMs, ms);
        ++samples;
    }
    double MeanMs() const { return samples ? sumMs / static_cast<double>(samples) : 0.0; }
    double SpreadMs() const { return samples ? highMs - lowMs : 0.0; }
};

constexpr double kRunSeconds = 180.0;

// The headless game's case: a manual device advanced by each main-thread frame's length, 1024-frame
// buffers rendered as the device time reaches them, a looping song playing. Each frame reads the
// clock and compares it with the frames the device has played, and with the exact time the main
// thread has advanced (which the device takes in whole frames, the fraction carried).
void BM_ClockErrorManualRun(benchmark::State& state) {
    for (auto _ : state) {
        auto device = std::make_unique<VirtualAudioDevice>(VirtualAudioDevice::Mode::Manual, 48000, 1024);
        VirtualAudioDevice* dev = device.get();
        AudioSystem system(std::move(device));
        AudioVoice music = system.CreateVoice();
        music.SetClip(Tone(44100, 2));
        music.SetLoop(true);
        music.Play();
        FrameTimes frames(42);
        ClockError played, wall;
        double elapsed = 0, last = 0;
        int backwards = 0;
        while (elapsed < kRunSeconds) {
            const double dt = frames.Next();
            dev->AdvanceSeconds(dt);
            elapsed += dt;
            system.Update();
            const double t = system.DspTime();
            played.Add(t - static_cast<double>(dev->Frames()) / 48000.0);
            wall.Add(t - elapsed);
            if (t < last) ++backwards;
            last = t;
        }
        state.counters["frames"] = static_cast<double>(played.samples);
        state.counters["max_err_ms"] = played.maxMs;
        state.counters["mean_err_ms"] = played.MeanMs();
        state.counters["max_err_vs_main_ms"] = wall.maxMs;
        state.counters["mean_err_vs_main_ms"] = wall.MeanMs();
        state.counters["backwards"] = backwards;
    }
}
BENCHMARK(BM_ClockErrorManualRun)->Iterations(1)->Unit(benchmark::kMillisecond);

// A device that plays at a steady rate but whose callbacks come late by a random amount, as a sound
// card's do when the audio thread wakes late; its time is set by the bench (nanoseconds).
class LateCallbackDevice : public AudioDevice {
public:
    const char* Name() const override { return "late-callbacks"; }
    int SampleRate() const override { return 48000; }
    int BufferFrames() const override { return 1024; }
    void Start(AudioMixer& mixer) override { mixer_ = &mixer; }
    void Stop() override { mixer_ = nullptr; }
    int64_t NowTicks() const override { return now_; }
    int64_t TicksPerSecond() const override { return 1'000'000'000; }

    void SetNow(int64_t ns) { now_ = ns; }
    void Callback() {
        if (mixer_) mixer_->Render(buffer_.data(), 1024, now_);
    }

private:
    AudioMixer* mixer_ = nullptr;
    int64_t now_ = 0;
    std::vector<float> buffer_ = std::vector<float>(2048);
};

// Args: the most the audio thread wakes late, in microseconds (uniformly 0 up to it), and the
// buffers it asks for at each wake (1: one a buffer period; 2: two back to back every two periods,
// as some sound servers ask). The device starts playing buffer 0 at time 0 and plays frames
// steadily from then. The error is the clock against the frames played, read once a main-thread
// frame; the device's fixed output latency is left out (a constant).
void BM_ClockErrorLateCallbacks(benchmark::State& state) {
    const double maxLate = static_cast<double>(state.range(0)) * 1e-6;
    const int64_t perWake = state.range(1);
    for (auto _ : state) {
        auto device = std::make_unique<LateCallbackDevice>();
        LateCallbackDevice* dev = device.get();
        AudioSystem system(std::move(device));
        AudioVoice music = system.CreateVoice();
        music.SetClip(Tone(44100, 2));
        music.SetLoop(true);
        music.Play();
        FrameTimes frames(42), lateness(7);
        ClockError played;
        int64_t nextBuffer = 0;
        double wake = 0;
        auto callbackTime = [&](int64_t k) {
            if (k % perWake == 0)
                wake = static_cast<double>(k) * 1024.0 / 48000.0 + (k ? maxLate * lateness.Uniform() : 0.0);
            return wake;
        };
        double nextCallback = callbackTime(nextBuffer);
        double now = 0, last = 0;
        int backwards = 0;
        auto ns = [](double s) { return static_cast<int64_t>(std::llround(s * 1e9)); };
        while (now < kRunSeconds) {
            now += frames.Next();
            while (nextCallback <= now) {
                dev->SetNow(ns(nextCallback));
                dev->Callback();
                nextCallback = callbackTime(++nextBuffer);
            }
            dev->SetNow(ns(now));
            system.Update();
            const double t = system.DspTime();
            played.Add(t - now);
            if (t < last) ++backwards;
            last = t;
        }
        state.counters["frames"] = static_cast<double>(played.samples);
        state.counters["max_err_ms"] = played.maxMs;
        state.counters["mean_err_ms"] = played.MeanMs();
        state.counters["spread_ms"] = played.SpreadMs();
        state.counters["backwards"] = backwards;
    }
}
BENCHMARK(BM_ClockErrorLateCallbacks)
    ->Args({0, 1})
    ->Args({250, 1})
    ->Args({1000, 1})
    ->Args({4000, 1})
    ->Args({250, 2})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
