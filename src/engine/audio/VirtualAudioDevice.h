#pragma once
// A device with no sound card behind it.
//
// Manual mode (tests, --headless): time moves only when the owner calls Advance,
// AdvanceSeconds or Pump, and is counted in frames, so the audio clock and every
// scheduled start are exact. Buffer k covers frames [k*B, (k+1)*B) and is rendered
// when the device time reaches k*B: Start renders buffer 0, and each Pump (B
// frames) renders exactly one more. Rendering happens on the caller's thread.
//
// Real-time mode (the fall-back when no output device opens): a thread renders a
// buffer every B frames of wall-clock time and throws the sound away, so the game
// runs with a working audio clock.
#include <atomic>
#include <thread>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

class VirtualAudioDevice : public AudioDevice {
public:
    enum class Mode { Manual, RealTime };

    explicit VirtualAudioDevice(Mode mode = Mode::Manual, int sampleRate = 48000, int bufferFrames = 1024);
    ~VirtualAudioDevice() override;
    VirtualAudioDevice(const VirtualAudioDevice&) = delete;
    VirtualAudioDevice& operator=(const VirtualAudioDevice&) = delete;

    const char* Name() const override { return mode_ == Mode::Manual ? "virtual" : "virtual-realtime"; }
    int SampleRate() const override { return sampleRate_; }
    int BufferFrames() const override { return bufferFrames_; }
    void Start(AudioMixer& mixer) override;
    void Stop() override;
    int64_t NowTicks() const override;
    int64_t TicksPerSecond() const override;

    Mode GetMode() const { return mode_; }

    // Manual mode: moves the device time forward and renders every buffer that
    // falls due on the way.
    void Advance(int64_t frames);
    // The same in seconds; the fraction of a frame is carried to the next call.
    void AdvanceSeconds(double seconds);
    // One buffer's worth of time: renders exactly one buffer.
    void Pump();
    // Device time in frames (manual mode).
    int64_t Frames() const { return time_.load(std::memory_order_acquire); }
    // Device frame up to which buffers have been rendered.
    int64_t RenderedFrames() const { return rendered_.load(std::memory_order_acquire); }

    // Manual mode: keeps every rendered buffer (interleaved stereo), for tests.
    // Buffers rendered before capture was turned on are not kept.
    void SetCapture(bool on) { capture_ = on; }
    const std::vector<float>& Captured() const { return captured_; }
    void ClearCapture() { captured_.clear(); }

private:
    void RenderOne(int64_t ticks);
    void Run();

    const Mode mode_;
    const int sampleRate_;
    const int bufferFrames_;
    AudioMixer* mixer_ = nullptr;
    std::vector<float> buffer_;
    std::atomic<int64_t> time_{0};
    std::atomic<int64_t> rendered_{0};
    double fraction_ = 0;
    bool capture_ = false;
    std::vector<float> captured_;
    std::thread thread_;
    std::atomic<bool> running_{false};
};

}  // namespace engine
