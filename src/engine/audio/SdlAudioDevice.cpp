/*
 * Feeds an SDL output device from the mixer by way of a C callback. Open starts SDL's audio and
 * creates the object and its device together; Start publishes a mixer and unpauses, after which
 * SDL's thread calls Fill for each buffer. The atomic mixer pointer is what the two threads share:
 * Start sets it, Stop clears it and Fill reads it once per call.
 */
#include "engine/audio/SdlAudioDevice.h"

#include <SDL.h>

#include <chrono>
#include <cstring>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

void SDLCALL Callback(void* user, Uint8* stream, int len) {
    static_cast<SdlAudioDevice*>(user)->Fill(stream, len);
}

}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(int sampleRate, int bufferFrames) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("Audio: SDL audio does not start: ") + SDL_GetError());
        return nullptr;
    }
    SDL_AudioSpec want;
    SDL_zero(want);
    want.freq = sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = static_cast<Uint16>(bufferFrames);
    want.callback = Callback;
    // The callback reaches the object through userdata, so the object comes first.
    // SDL opens the device paused; nothing is pulled before Start.
    std::unique_ptr<SdlAudioDevice> dev(new SdlAudioDevice(0, sampleRate, bufferFrames));
    want.userdata = dev.get();
    SDL_AudioSpec have;
    SDL_zero(have);
    // The last argument allows no changes, so SDL converts for the hardware and Fill can count on
    // float stereo at the requested rate.
    SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
        Log::Warning(std::string("Audio: no output device opens: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    dev->id_ = id;
    // LatencyFrames answers from this value, so the size SDL reports replaces the requested one.
    dev->bufferFrames_ = have.samples > 0 ? have.samples : bufferFrames;
    const char* driver = SDL_GetCurrentAudioDriver();
    Log::Info(std::string("Audio: SDL device on driver ") + (driver ? driver : "?") + ", " +
              std::to_string(sampleRate) + " Hz, " + std::to_string(dev->bufferFrames_) + " frames a buffer");
    return dev;
}

SdlAudioDevice::SdlAudioDevice(uint32_t id, int sampleRate, int bufferFrames)
    : id_(id), sampleRate_(sampleRate), bufferFrames_(bufferFrames) {}

SdlAudioDevice::~SdlAudioDevice() {
    Stop();
    if (id_ != 0) SDL_CloseAudioDevice(id_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::Start(AudioMixer& mixer) {
    // Stored before unpausing, so the first callback already finds the mixer.
    mixer_.store(&mixer, std::memory_order_release);
    SDL_PauseAudioDevice(id_, 0);
}

void SdlAudioDevice::Stop() {
    if (id_ == 0) return;
    SDL_PauseAudioDevice(id_, 1);
    // Waits for a callback in progress, so the mixer is free to go afterwards.
    SDL_LockAudioDevice(id_);
    mixer_.store(nullptr, std::memory_order_release);
    SDL_UnlockAudioDevice(id_);
}

int64_t SdlAudioDevice::NowTicks() const {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void SdlAudioDevice::Fill(unsigned char* stream, int len) {
    AudioMixer* mixer = mixer_.load(std::memory_order_acquire);
    // len is in bytes: with 4-byte floats and 2 channels, 8192 bytes are 1024 frames.
    int frames = len / static_cast<int>(sizeof(float) * AudioMixer::kChannels);
    // SDL2 does not clear the buffer beforehand, so it must be written even without a mixer; zero
    // bytes are silence in float samples.
    if (!mixer) {
        std::memset(stream, 0, static_cast<size_t>(len));
        return;
    }
    mixer->Render(reinterpret_cast<float*>(stream), frames, NowTicks());
}

}  // namespace engine
