/*
 * Forwards voice calls to the AudioSystem behind the handle, naming the voice by its index and
 * generation. The handle keeps no playback state: clip, settings and position sit in the system's
 * voice table, and the getters read them back from there. Calls go through Live() first, so once
 * the system is gone they do nothing or answer a default. Clock times and clip seconds become
 * frames here on their way to the system.
 */
#include "engine/audio/AudioVoice.h"

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"

namespace engine {

AudioVoice::AudioVoice(AudioSystem* system, std::weak_ptr<int> life, int index, uint32_t generation)
    : system_(system), life_(std::move(life)), index_(index), generation_(generation) {}

AudioVoice::~AudioVoice() { Reset(); }

// The source loses its system, so its destructor releases nothing and exactly one handle gives the
// voice back.
AudioVoice::AudioVoice(AudioVoice&& o) noexcept
    : system_(o.system_), life_(std::move(o.life_)), index_(o.index_), generation_(o.generation_) {
    o.system_ = nullptr;
    o.index_ = -1;
}

AudioVoice& AudioVoice::operator=(AudioVoice&& o) noexcept {
    // Moving a handle onto itself would otherwise release the voice and then copy the emptied
    // fields.
    if (this != &o) {
        // The voice held so far goes back before its index is overwritten; after that nothing
        // could name it.
        Reset();
        system_ = o.system_;
        life_ = std::move(o.life_);
        index_ = o.index_;
        generation_ = o.generation_;
        o.system_ = nullptr;
        o.index_ = -1;
    }
    return *this;
}

// system_ is a raw pointer and may dangle. The weak life_ token expires with the system, so it is
// tested before the pointer is handed out.
AudioSystem* AudioVoice::Live() const { return system_ && !life_.expired() ? system_ : nullptr; }

bool AudioVoice::Valid() const { return Live() != nullptr; }

// Releases while index_ and generation_ still name the voice, then clears the link, which makes a
// second call, or the destructor after it, harmless.
void AudioVoice::Reset() {
    if (AudioSystem* s = Live()) s->ReleaseVoice(index_, generation_);
    system_ = nullptr;
    life_.reset();
    index_ = -1;
}

void AudioVoice::SetClip(std::shared_ptr<const AudioClip> clip) {
    if (AudioSystem* s = Live()) s->VoiceSetClip(index_, generation_, std::move(clip));
}

// VoiceClip answers a pointer to the system's own shared_ptr. It is copied here, so the caller
// shares the clip and keeps it even if the voice is given another.
std::shared_ptr<const AudioClip> AudioVoice::Clip() const {
    AudioSystem* s = Live();
    auto* c = s ? s->VoiceClip(index_, generation_) : nullptr;
    return c ? *c : nullptr;
}

void AudioVoice::Play() {
    if (AudioSystem* s = Live()) s->VoicePlay(index_, generation_, AudioMixer::kStartNow);
}

// Differs from Play only in the start frame: at 48000 Hz, clock time 2.5 is output frame 120000.
void AudioVoice::PlayScheduled(double dspTime) {
    if (AudioSystem* s = Live()) s->VoicePlay(index_, generation_, s->ToFrame(dspTime));
}

void AudioVoice::SetScheduledStartTime(double dspTime) {
    if (AudioSystem* s = Live()) s->VoiceSetStart(index_, generation_, s->ToFrame(dspTime));
}

void AudioVoice::Stop() {
    if (AudioSystem* s = Live()) s->VoiceStop(index_, generation_);
}

void AudioVoice::Pause() {
    if (AudioSystem* s = Live()) s->VoicePause(index_, generation_, true);
}

void AudioVoice::UnPause() {
    if (AudioSystem* s = Live()) s->VoicePause(index_, generation_, false);
}

bool AudioVoice::IsPlaying() const {
    AudioSystem* s = Live();
    return s && s->VoiceState(index_, generation_) == AudioSystem::State::Playing;
}

bool AudioVoice::IsPaused() const {
    AudioSystem* s = Live();
    return s && s->VoiceState(index_, generation_) == AudioSystem::State::Paused;
}

// Divides by the clip's own rate, so frame 22050 of a 44100 Hz clip reads 0.5 whatever the output
// rate. With no clip there is no rate to divide by, hence 0.
double AudioVoice::Time() const {
    AudioSystem* s = Live();
    if (!s) return 0.0;
    auto clip = Clip();
    return clip ? s->VoicePosition(index_, generation_) / clip->Frequency() : 0.0;
}

// Needs a clip for its rate: set before SetClip, the time is dropped. SetTimeSamples has no such
// condition here.
void AudioVoice::SetTime(double seconds) {
    AudioSystem* s = Live();
    if (!s) return;
    auto clip = Clip();
    if (clip) s->VoiceSetPosition(index_, generation_, seconds * clip->Frequency());
}

// The position can lie between two frames; floor gives the frame already reached, so 99.9 reads
// 99.
int64_t AudioVoice::TimeSamples() const {
    AudioSystem* s = Live();
    return s ? static_cast<int64_t>(std::floor(s->VoicePosition(index_, generation_))) : 0;
}

void AudioVoice::SetTimeSamples(int64_t frames) {
    if (AudioSystem* s = Live()) s->VoiceSetPosition(index_, generation_, static_cast<double>(frames));
}

void AudioVoice::SetVolume(float volume) {
    if (AudioSystem* s = Live()) s->VoiceSet(index_, generation_, AudioSystem::Setting::Volume, volume);
}

void AudioVoice::SetPan(float pan) {
    if (AudioSystem* s = Live()) s->VoiceSet(index_, generation_, AudioSystem::Setting::Pan, pan);
}

void AudioVoice::SetPitch(float pitch) {
    if (AudioSystem* s = Live()) s->VoiceSet(index_, generation_, AudioSystem::Setting::Pitch, pitch);
}

// VoiceSet carries every setting as a float, so the flags travel as 1 or 0.
void AudioVoice::SetLoop(bool loop) {
    if (AudioSystem* s = Live())
        s->VoiceSet(index_, generation_, AudioSystem::Setting::Loop, loop ? 1.0f : 0.0f);
}

void AudioVoice::SetMute(bool mute) {
    if (AudioSystem* s = Live())
        s->VoiceSet(index_, generation_, AudioSystem::Setting::Mute, mute ? 1.0f : 0.0f);
}

// FindGroup answers -1 for an unknown name, and that index is passed on as it is.
bool AudioVoice::SetOutputGroup(std::string_view group) {
    AudioSystem* s = Live();
    return s && s->VoiceSetGroup(index_, generation_, s->FindGroup(group));
}

// The fallback equals the initial value in AudioSystem::Voice, so a dead handle reads like a fresh
// voice. The getters below follow the same rule.
float AudioVoice::Volume() const {
    AudioSystem* s = Live();
    auto* v = s ? s->Find(index_, generation_) : nullptr;
    return v ? v->volume : 1.0f;
}

float AudioVoice::Pan() const {
    AudioSystem* s = Live();
    auto* v = s ? s->Find(index_, generation_) : nullptr;
    return v ? v->pan : 0.0f;
}

float AudioVoice::Pitch() const {
    AudioSystem* s = Live();
    auto* v = s ? s->Find(index_, generation_) : nullptr;
    return v ? v->pitch : 1.0f;
}

bool AudioVoice::Loop() const {
    AudioSystem* s = Live();
    auto* v = s ? s->Find(index_, generation_) : nullptr;
    return v ? v->loop : false;
}

bool AudioVoice::Mute() const {
    AudioSystem* s = Live();
    auto* v = s ? s->Find(index_, generation_) : nullptr;
    return v ? v->mute : false;
}

int AudioVoice::OutputGroup() const {
    AudioSystem* s = Live();
    auto* v = s ? s->Find(index_, generation_) : nullptr;
    return v ? v->group : AudioSystem::kMasterGroup;
}

}  // namespace engine
