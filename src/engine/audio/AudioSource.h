#pragma once
// The scene component that plays a clip: a thin layer over a mixer voice (see
// AudioVoice.h for how playing, pausing, positions and scheduling behave).
//
// The fields are plain data, set from scene files or by code at any time; they
// reach the voice before every operation and once a frame (LateUpdate), so a
// volume written by a fade this frame is heard with the next buffer. A new clip
// stops the source and rewinds it. Enabling the component plays the clip when
// playOnAwake is set; disabling stops it; destroying gives the voice back.
//
// The source takes its voice from AudioSystem::Instance() when it wakes; without
// an audio system it stays silent and reads as stopped.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioVoice.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class AudioSource : public Component {
    DG_COMPONENT("AudioSource")
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;  // 0..1
    float pitch = 1.0f;   // 0..3
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;
    std::string outputGroup;  // mixer group name; empty for "Master"

    template <class V>
    void Fields(V& v) {
        Component::Fields(v);
        v("clip", clip);
        v("volume", volume);
        v("pitch", pitch);
        v("loop", loop);
        v("playOnAwake", playOnAwake);
        v("mute", mute);
        v("outputGroup", outputGroup);
    }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;

    void Play();
    // Starts on the audio clock (AudioSystem::DspTime): sample-accurate; a time
    // already past plays at once. isPlaying() is true from this call on.
    void PlayScheduled(double dspTime);
    void SetScheduledStartTime(double dspTime);
    void Stop();
    void Pause();
    void UnPause();
    bool isPlaying() const;

    // Position in the clip, in seconds and in the clip's samples.
    double time() const;
    void SetTime(double seconds);
    int64_t timeSamples() const;
    void SetTimeSamples(int64_t samples);

private:
    // Hands changed fields to the voice (taking one first when there is none).
    void Sync() const;

    mutable AudioVoice voice_;
    mutable std::shared_ptr<AudioClip> sentClip_;
    mutable float sentVolume_ = -1, sentPitch_ = -1;
    mutable int sentLoop_ = -1, sentMute_ = -1;
    mutable std::string sentGroup_;
    mutable bool groupSent_ = false;
};

}  // namespace engine
