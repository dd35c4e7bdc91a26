// The song clock of a running game against the frames the output device has played, on the
// virtual device (real-time mode) and on SDL's "disk" driver (real SDL output path, written to a
// file). Target: mean error under 0.1 ms, max under 1 ms.
//
// The game is modelled as a main thread that sleeps through frames of a game near 60 fps (mostly
// 16.7 ms give or take 3 ms, one in ten 25-40 ms, one in 200 a 60-120 ms hitch), scheduling a
// song as the level does and reading the song clock (SongClock, on the audio system's clock and
// the real time) once a frame. A side thread logs every buffer the device asks for (its device
// time and the frames handed before it). The frames played at any moment are then known from the
// log: at each request the device has played what it was handed before less what it holds
// (AudioDevice::LatencyFrames), and in between it plays at the rate the requests show. The error
// of a frame is the song clock less the played frames' song time; frames before the clock's
// drift window is full (the first second of song) are left out. device_rate is the rate the
// device took frames at, over its nominal rate: the song clock's estimate runs on real time, so
// a device that plays fast or slow shows as an error that its drift window trails.
//
// Results, Release (g++ 12 -O3), 20 s a device, on the build machine under other builds' load:
//   virtual device:  mean 0.05 ms, max 3.5 ms
//   SDL disk driver: mean 4.0-4.7 ms, max 6.4-7.9 ms; device_rate 1.007-1.009 (the driver sleeps
//                    whole milliseconds, 21 ms a 21.3 ms buffer), which the song clock's drift
//                    window trails by about half a second's worth.
//   before the clock left out the buffer SDL holds (it counted frames handed out): disk driver
//   mean 17.3 ms, max 38.5 ms (a buffer, 21.3 ms, ahead of what was heard).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/audio/VirtualAudioDevice.h"
#include "engine/core/Log.h"
#include "gameplay/music/SongClock.h"

using namespace engine;

namespace {

constexpr double kRunSeconds = 20.0;
constexpr double kTargetMeanMs = 0.1;
constexpr double kTargetMaxMs = 1.0;

double Seconds(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(t.time_since_epoch()).count();
}

class FrameTimes {
public:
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
    uint64_t seed_ = 42;
};

class RunningGame final : public Music::SongClock::TimeSource {
public:
    explicit RunningGame(const AudioSystem& a) : audio_(a) {}
    double AudioTime() const override { return audio_.DspTime(); }
    double RealTime() const override { return Seconds(std::chrono::steady_clock::now()); }
    double GameTime() const override { return RealTime(); }

private:
    const AudioSystem& audio_;
};

struct Request {
    double at;  // s, device time
    int64_t framesBefore;
};

// Logs each buffer request of the system's device.
class RequestLog {
public:
    explicit RequestLog(const AudioSystem& s) : system_(s), thread_([this] { Run(); }) {}
    ~RequestLog() { Stop(); }
    void Stop() {
        running_ = false;
        if (thread_.joinable()) thread_.join();
    }
    // Frames the device took a second over the log, against its nominal rate.
    double RateRatio(double rate) const {
        if (log_.size() < 2) return 0;
        return static_cast<double>(log_.back().framesBefore - log_.front().framesBefore) /
               (log_.back().at - log_.front().at) / rate;
    }
    // The frames played at device time t (s); -1 outside the log.
    double PlayedAt(double t, int latency) const {
        auto it = std::upper_bound(log_.begin(), log_.end(), t,
                                   [](double v, const Request& r) { return v < r.at; });
        if (it == log_.begin() || it == log_.end()) return -1;
        const Request& b = *it;
        const Request& a = *(it - 1);
        const double f = (t - a.at) / (b.at - a.at);
        return static_cast<double>(a.framesBefore - latency) +
               f * static_cast<double>(b.framesBefore - a.framesBefore);
    }

private:
    void Run() {
        int64_t last = -1;
        const double tps = 1e9;
        while (running_) {
            AudioMixer::ClockSample c;
            if (system_.ReadOutputClock(c) && c.framesBefore != last) {
                last = c.framesBefore;
                log_.push_back({static_cast<double>(c.ticks) / tps, c.framesBefore});
            }
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    }

    const AudioSystem& system_;
    std::vector<Request> log_;
    std::atomic<bool> running_{true};
    std::thread thread_;
};

void Measure(benchmark::State& state, AudioSystem& system) {
    // Both devices here keep their time in steady-clock nanoseconds, as the readings do.
    AudioDevice& device = system.Device();
    const double rate = system.OutputSampleRate();
    const int latency = device.LatencyFrames();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    RequestLog log(system);
    RunningGame time(system);
    Music::SongClock clock(time);
    const double audioStart = clock.Schedule(0.0, true);
    struct Reading {
        double at, song;
    };
    std::vector<Reading> readings;
    FrameTimes frames;
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(kRunSeconds);
    while (std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::duration<double>(frames.Next()));
        system.Update();
        const double song = clock.Update();
        readings.push_back({Seconds(std::chrono::steady_clock::now()), song});
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    log.Stop();
    double sum = 0, worst = 0, lo = 1e9, hi = -1e9;
    int64_t n = 0;
    for (const Reading& r : readings) {
        if (r.song < Music::SongClock::START_DELAY) continue;  // the drift window is filling
        const double played = log.PlayedAt(r.at, latency);
        if (played < 0) continue;
        const double err = (r.song - (played / rate - audioStart)) * 1000.0;
        sum += std::abs(err);
        worst = std::max(worst, std::abs(err));
        lo = std::min(lo, err);
        hi = std::max(hi, err);
        ++n;
    }
    state.counters["frames"] = static_cast<double>(n);
    state.counters["device_rate"] = log.RateRatio(rate);
    state.counters["mean_err_ms"] = n ? sum / static_cast<double>(n) : 0;
    state.counters["max_err_ms"] = worst;
    state.counters["spread_ms"] = n ? hi - lo : 0;
    state.counters["target_mean_ms"] = kTargetMeanMs;
    state.counters["target_max_ms"] = kTargetMaxMs;
}

void BM_SongClockVirtualDevice(benchmark::State& state) {
    for (auto _ : state) {
        AudioSystem system(std::make_unique<VirtualAudioDevice>(
            VirtualAudioDevice::Mode::RealTime, AudioSystem::kSampleRate, AudioSystem::kBufferFrames));
        Measure(state, system);
    }
}
BENCHMARK(BM_SongClockVirtualDevice)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_SongClockSdlDisk(benchmark::State& state) {
    engine::Log::SetStderr(false);
    const auto file = std::filesystem::temp_directory_path() / "bench_song_clock.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    for (auto _ : state) {
        auto device = SdlAudioDevice::Open(AudioSystem::kSampleRate, AudioSystem::kBufferFrames);
        if (!device) {
            state.SkipWithError("this SDL has no disk audio driver");
            break;
        }
        AudioSystem system(std::move(device));
        Measure(state, system);
    }
    std::error_code ec;
    std::filesystem::remove(file, ec);
}
BENCHMARK(BM_SongClockSdlDisk)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
