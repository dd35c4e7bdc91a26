/*
 * Drives the mixer without hardware, either in the caller's own steps through Advance or from a
 * thread in Run. Both paths end in RenderOne, which handles one buffer and moves rendered_ on by
 * its length. Manual mode reads its clock from time_, in frames; real-time mode uses the steady
 * clock, in nanoseconds.
 */
#include "engine/audio/VirtualAudioDevice.h"

#include <chrono>
#include <cmath>

#include "engine/audio/AudioMixer.h"

namespace engine {
namespace {

int64_t SteadyNanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

VirtualAudioDevice::VirtualAudioDevice(Mode mode, int sampleRate, int bufferFrames)
    : mode_(mode),
      sampleRate_(sampleRate > 0 ? sampleRate : 48000),
      bufferFrames_(bufferFrames > 0 ? bufferFrames : 1024),
      buffer_(static_cast<size_t>(bufferFrames_) * AudioMixer::kChannels) {}

VirtualAudioDevice::~VirtualAudioDevice() { Stop(); }

int64_t VirtualAudioDevice::NowTicks() const {
    return mode_ == Mode::Manual ? time_.load(std::memory_order_acquire) : SteadyNanos();
}

int64_t VirtualAudioDevice::TicksPerSecond() const {
    return mode_ == Mode::Manual ? sampleRate_ : 1'000'000'000;
}

void VirtualAudioDevice::Start(AudioMixer& mixer) {
    // Assigning over a thread that is still joinable would end the program, so an earlier run is
    // joined first.
    Stop();
    mixer_ = &mixer;
    if (mode_ == Mode::Manual) {
        // The first buffer goes out at once, as a real device primes its queue.
        rendered_ = time_.load();
        RenderOne(rendered_);
        return;
    }
    running_ = true;
    thread_ = std::thread([this] { Run(); });
}

void VirtualAudioDevice::Stop() {
    if (thread_.joinable()) {
        running_ = false;
        // The join comes before mixer_ is cleared, because Run's thread reads that plain pointer.
        thread_.join();
    }
    mixer_ = nullptr;
}

void VirtualAudioDevice::RenderOne(int64_t ticks) {
    if (mixer_) {
        // Nobody hears a virtual device: unless its output is kept, the voices and the clock
        // move on without the samples being mixed.
        mixer_->Render(capture_ ? buffer_.data() : nullptr, bufferFrames_, ticks);
    } else {
        std::fill(buffer_.begin(), buffer_.end(), 0.0f);
    }
    rendered_ += bufferFrames_;
    if (capture_) captured_.insert(captured_.end(), buffer_.begin(), buffer_.end());
}

void VirtualAudioDevice::Advance(int64_t frames) {
    if (mode_ != Mode::Manual || frames <= 0) return;
    const int64_t target = time_.load() + frames;
    // Time is set to each buffer's start before it renders, so NowTicks agrees with the ticks
    // passed. With 1024-frame buffers, Start leaves rendered_ at 1024; a Pump then has target
    // 1024, renders one buffer and leaves 2048.
    while (mixer_ && rendered_ <= target) {
        time_.store(rendered_, std::memory_order_release);
        RenderOne(rendered_);
    }
    time_.store(target, std::memory_order_release);
}

void VirtualAudioDevice::AdvanceSeconds(double seconds) {
    if (!(seconds > 0)) return;
    // At 44100 Hz, 0.03125 s is 1378.125 frames: 1378 are advanced and 0.125 stays for the next
    // call.
    fraction_ += seconds * sampleRate_;
    double whole = std::floor(fraction_);
    fraction_ -= whole;
    Advance(static_cast<int64_t>(whole));
}

void VirtualAudioDevice::Pump() { Advance(bufferFrames_); }

void VirtualAudioDevice::Run() {
    using namespace std::chrono;
    const auto start = steady_clock::now();
    int64_t k = 0;
    while (running_.load()) {
        // Counting from start keeps late wake-ups from adding up: at 48000 Hz and 1024 frames,
        // buffer 1 is due after 21333333 ns.
        auto due = start + nanoseconds(k * bufferFrames_ * 1'000'000'000LL / sampleRate_);
        std::this_thread::sleep_until(due);
        if (!running_.load()) break;
        RenderOne(SteadyNanos());
        ++k;
        // After a long stall (a suspended machine) skip ahead instead of racing.
        auto behind =
            steady_clock::now() - (start + nanoseconds(k * bufferFrames_ * 1'000'000'000LL / sampleRate_));
        // At those sizes, 2 s behind skips 93 buffers (93.75 cut down), which are not rendered
        // later.
        if (behind > seconds(1))
            k += duration_cast<nanoseconds>(behind).count() * sampleRate_ / bufferFrames_ / 1'000'000'000LL;
    }
}

}  // namespace engine
