/*
 * Keeps a mixer voice in step with the component's plain fields and passes playback calls on to
 * it. Sync takes a voice if there is none and sends the fields that differ from the copies last
 * sent. The playback calls and queries run it first, so they act on current settings, and
 * LateUpdate runs it for changes made in between.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"

namespace engine {

DG_REGISTER_COMPONENT(AudioSource)

void AudioSource::Sync() const {
    // Without a system or a free voice nothing is marked as sent, so a later call simply tries
    // again.
    if (!voice_.Valid()) {
        AudioSystem* system = AudioSystem::Instance();
        if (!system) return;
        voice_ = system->CreateVoice();
        if (!voice_.Valid()) return;
        sentClip_.reset();
        // A new voice knows none of the fields, so the copies are set outside the documented
        // ranges to force a send. A null clip needs none, as the voice starts without one.
        sentVolume_ = sentPitch_ = -1;
        sentLoop_ = sentMute_ = -1;
        groupSent_ = false;
    }
    if (sentClip_ != clip) {
        voice_.SetClip(clip);
        sentClip_ = clip;
    }
    if (sentVolume_ != volume) {
        voice_.SetVolume(volume);
        sentVolume_ = volume;
    }
    if (sentPitch_ != pitch) {
        voice_.SetPitch(pitch);
        sentPitch_ = pitch;
    }
    if (sentLoop_ != static_cast<int>(loop)) {
        voice_.SetLoop(loop);
        sentLoop_ = loop;
    }
    if (sentMute_ != static_cast<int>(mute)) {
        voice_.SetMute(mute);
        sentMute_ = mute;
    }
    if (!groupSent_ || sentGroup_ != outputGroup) {
        if (!voice_.SetOutputGroup(outputGroup.empty() ? "Master" : outputGroup))
            Log::Warning("Audio: " + DebugName() + " names no mixer group \"" + outputGroup +
                         "\"; using Master");
        // Remembered even when the name is unknown, so the warning appears once per change and not
        // every frame.
        sentGroup_ = outputGroup;
        groupSent_ = true;
    }
}

void AudioSource::Awake() { Sync(); }

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

// Sync is left out here because it could take a new voice just to give it back.
void AudioSource::OnDestroy() { voice_.Reset(); }

void AudioSource::LateUpdate() { Sync(); }

void AudioSource::Play() {
    Sync();
    voice_.Play();
}

void AudioSource::PlayScheduled(double dspTime) {
    Sync();
    voice_.PlayScheduled(dspTime);
}

void AudioSource::SetScheduledStartTime(double dspTime) {
    Sync();
    voice_.SetScheduledStartTime(dspTime);
}

void AudioSource::Stop() {
    Sync();
    voice_.Stop();
}

void AudioSource::Pause() {
    Sync();
    voice_.Pause();
}

void AudioSource::UnPause() {
    Sync();
    voice_.UnPause();
}

bool AudioSource::isPlaying() const {
    Sync();
    return voice_.IsPlaying();
}

double AudioSource::time() const {
    Sync();
    return voice_.Time();
}

void AudioSource::SetTime(double seconds) {
    Sync();
    voice_.SetTime(seconds);
}

int64_t AudioSource::timeSamples() const {
    Sync();
    return voice_.TimeSamples();
}

void AudioSource::SetTimeSamples(int64_t samples) {
    Sync();
    voice_.SetTimeSamples(samples);
}

}  // namespace engine
