#pragma once
// One playback channel of the mixer, owned by whoever made it (a scene source,
// the effects player). Move-only; destroying it gives the voice back. A voice
// whose system is gone does nothing and reads as stopped.
//
// Behaviour, as the game relies on it:
//  - Play() starts from Time() when stopped; a playing or paused voice restarts
//    from the beginning. PlayScheduled(t) does the same on the audio-clock time t
//    (sample-accurate; a time already past starts at once). Either one makes
//    IsPlaying() true at once, also while a scheduled start is still ahead.
//  - Stop() rewinds to 0. Pause() keeps the position and IsPlaying() reads false
//    until UnPause(). A scheduled start that passes while paused happens at the
//    UnPause. A voice that plays its clip to the end (not looping) stops
//    and rewinds by itself.
//  - SetClip() with another clip stops the voice and rewinds it.
//  - Time() and TimeSamples() are positions in the clip (the clip's own rate, not
//    the mixer's); while playing they advance a buffer at a time.
//  - Volume 0..1, pan -1 (left) .. 1 (right), pitch 0..3 (0 holds the voice still
//    and silent); values outside are clamped.
#include <cstdint>
#include <memory>
#include <string_view>

namespace engine {

class AudioClip;
class AudioSystem;

class AudioVoice {
public:
    AudioVoice() = default;
    ~AudioVoice();
    AudioVoice(AudioVoice&& o) noexcept;
    AudioVoice& operator=(AudioVoice&& o) noexcept;
    AudioVoice(const AudioVoice&) = delete;
    AudioVoice& operator=(const AudioVoice&) = delete;

    // Made by a system that still exists.
    bool Valid() const;
    void Reset();  // gives the voice back now

    void SetClip(std::shared_ptr<const AudioClip> clip);
    std::shared_ptr<const AudioClip> Clip() const;

    void Play();
    void PlayScheduled(double dspTime);
    // Moves the start of a scheduled play that has not begun sounding yet.
    void SetScheduledStartTime(double dspTime);
    void Stop();
    void Pause();
    void UnPause();
    bool IsPlaying() const;
    bool IsPaused() const;

    // Seconds into the clip.
    double Time() const;
    void SetTime(double seconds);
    // Frames into the clip.
    int64_t TimeSamples() const;
    void SetTimeSamples(int64_t frames);

    void SetVolume(float volume);
    float Volume() const;
    void SetPan(float pan);
    float Pan() const;
    void SetPitch(float pitch);
    float Pitch() const;
    void SetLoop(bool loop);
    bool Loop() const;
    void SetMute(bool mute);
    bool Mute() const;
    // Routes the voice to a mixer group by name; an unknown name routes it to
    // "Master" and answers false.
    bool SetOutputGroup(std::string_view group);
    int OutputGroup() const;

private:
    friend class AudioSystem;
    AudioVoice(AudioSystem* system, std::weak_ptr<int> life, int index, uint32_t generation);
    AudioSystem* Live() const;

    AudioSystem* system_ = nullptr;
    std::weak_ptr<int> life_;
    int index_ = -1;
    uint32_t generation_ = 0;
};

}  // namespace engine
