#pragma once
// The real output: an SDL2 audio device opened for 32-bit float stereo. SDL
// converts when the hardware wants something else. The callback runs on SDL's
// audio thread and only calls the mixer. With SDL_AUDIODRIVER=disk the output is
// written to a file (SDL_DISKAUDIOFILE, default "sdlaudio.raw"), which is how
// real output can be checked on a machine without a sound card.
#include <atomic>
#include <memory>

#include "engine/audio/AudioDevice.h"

namespace engine {

class SdlAudioDevice : public AudioDevice {
public:
    // Null, with a log line, when SDL's audio does not start or no device opens.
    static std::unique_ptr<SdlAudioDevice> Open(int sampleRate = 48000, int bufferFrames = 1024);
    ~SdlAudioDevice() override;

    const char* Name() const override { return "sdl"; }
    int SampleRate() const override { return sampleRate_; }
    int BufferFrames() const override { return bufferFrames_; }
    void Start(AudioMixer& mixer) override;
    void Stop() override;
    int64_t NowTicks() const override;
    int64_t TicksPerSecond() const override { return 1'000'000'000; }
    // SDL asks for a buffer when the one before it starts playing.
    int LatencyFrames() const override { return bufferFrames_; }

    // SDL's callback; public only so the C callback can reach it.
    void Fill(unsigned char* stream, int len);

private:
    SdlAudioDevice(uint32_t id, int sampleRate, int bufferFrames);

    uint32_t id_;
    int sampleRate_;
    int bufferFrames_;
    std::atomic<AudioMixer*> mixer_{nullptr};
};

}  // namespace engine
