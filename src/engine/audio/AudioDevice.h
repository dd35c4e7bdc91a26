#pragma once
// An output device that pulls mixed audio: the SDL device for the game, the
// virtual device for tests and headless runs (and as the fall-back when no sound
// card opens). A device reports its own time in ticks; the audio clock
// interpolates between buffers with it.
#include <cstdint>

namespace engine {

class AudioMixer;

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual const char* Name() const = 0;
    virtual int SampleRate() const = 0;
    // Frames per buffer the device asks for.
    virtual int BufferFrames() const = 0;
    // Starts pulling buffers from the mixer, which must outlive Stop().
    virtual void Start(AudioMixer& mixer) = 0;
    // After Stop returns the mixer is no longer called.
    virtual void Stop() = 0;
    virtual int64_t NowTicks() const = 0;
    virtual int64_t TicksPerSecond() const = 0;
    // Frames handed to the device that it has yet to play when it asks for the next
    // buffer: what lies queued between the mixer and the speaker. The audio clock
    // counts the frames handed out less these, so it reads what is heard.
    virtual int LatencyFrames() const { return 0; }
};

}  // namespace engine
