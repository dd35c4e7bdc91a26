/*
 * Runs the main-thread half of the sound engine: it keeps its own record of voices, groups and
 * exposed volumes, and turns each change into a numbered command for the mixer. Send hands out the
 * serials and keeps commands in order when the ring is full. Those serials then decide when an old
 * clip may be released, whether a published position is current, and which play has ended. Voice
 * calls go through Find, which rejects stale handles. Update must be called regularly so that
 * waiting commands and retired clips move on.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/audio/VirtualAudioDevice.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

AudioSystem* g_instance = nullptr;
constexpr float kMinDecibels = -80.0f;
constexpr float kMaxDecibels = 20.0f;
constexpr float kMaxPitch = 3.0f;

using Op = AudioMixer::Op;

// Fields left at their defaults are zero, which CreateVoice relies on for centred pan, no looping
// and group 0.
AudioMixer::Command Cmd(Op op, int target) {
    AudioMixer::Command c;
    c.op = op;
    c.target = target;
    return c;
}

}  // namespace

std::unique_ptr<AudioSystem> AudioSystem::Create(bool headless) {
    if (headless) {
        return std::make_unique<AudioSystem>(std::make_unique<VirtualAudioDevice>(
            VirtualAudioDevice::Mode::Manual, kSampleRate, kBufferFrames));
    }
    if (auto sdl = SdlAudioDevice::Open(kSampleRate, kBufferFrames))
        return std::make_unique<AudioSystem>(std::move(sdl));
    // The fallback device runs in real time, so the clock and voices still advance without sound
    // hardware.
    Log::Warning("Audio: no sound output; the game runs on a silent device");
    return std::make_unique<AudioSystem>(
        std::make_unique<VirtualAudioDevice>(VirtualAudioDevice::Mode::RealTime, kSampleRate, kBufferFrames));
}

AudioSystem::AudioSystem(std::unique_ptr<AudioDevice> device)
    : device_(std::move(device)),
      mixer_(device_->SampleRate()),
      life_(std::make_shared<int>(0)),
      voices_(AudioMixer::kMaxVoices) {
    freeVoices_.reserve(AudioMixer::kMaxVoices);
    // Pushed from high to low because CreateVoice takes from the back, which hands out index 0
    // first.
    for (int i = AudioMixer::kMaxVoices - 1; i >= 0; --i) freeVoices_.push_back(i);
    // Master takes index 0 and needs no command, as a mixer group starts as a root with gain 1.
    groups_.push_back({"Master", -1});
    AddGroup("Music", "Master");
    AddGroup("SFX", "Master");
    ExposeVolume("MasterVolume", "Master");
    ExposeVolume("MusicVolume", "Music");
    ExposeVolume("SFXVolume", "SFX");
    device_->Start(mixer_);
}

AudioSystem::~AudioSystem() {
    // The device renders through mixer_, so it is stopped before the members are destroyed.
    device_->Stop();
    if (g_instance == this) g_instance = nullptr;
}

AudioSystem* AudioSystem::Instance() { return g_instance; }
void AudioSystem::SetInstance(AudioSystem* system) { g_instance = system; }

VirtualAudioDevice* AudioSystem::ManualDevice() {
    auto* v = dynamic_cast<VirtualAudioDevice*>(device_.get());
    return v && v->GetMode() == VirtualAudioDevice::Mode::Manual ? v : nullptr;
}

double AudioSystem::DspTime() const {
    AudioMixer::ClockSample c;
    if (!mixer_.ReadClock(c)) return 0.0;
    const double rate = mixer_.SampleRate();
    // Ticks since the last buffer was requested, converted to output frames.
    double elapsed = static_cast<double>(device_->NowTicks() - c.ticks) * rate /
                     static_cast<double>(device_->TicksPerSecond());
    // Held within that buffer, so the clock stops instead of running past the audio handed out
    // when a callback is late.
    elapsed = std::clamp(elapsed, 0.0, static_cast<double>(c.frames));
    // What the device still holds of earlier buffers is not heard yet.
    const double played = static_cast<double>(c.framesBefore - device_->LatencyFrames()) + elapsed;
    // With 48000 frames handed out earlier, 1200 still in the device and 240 elapsed, 47040 frames
    // have been heard, which is 0.98 s at 48000 Hz. Early on the latency can exceed the count,
    // hence the floor at zero.
    double t = std::max(played, 0.0) / rate;
    // A callback that comes late can leave the estimate behind the last answer.
    double last = lastDspTime_.load(std::memory_order_relaxed);
    // A failed exchange reloads last, so the loop ends once this thread has stored t or another
    // has stored a later time. Returning the larger value keeps the clock from stepping back.
    while (t > last && !lastDspTime_.compare_exchange_weak(last, t, std::memory_order_relaxed)) {
    }
    return std::max(t, last);
}

void AudioSystem::Update() {
    Flush();
    RetireClips();
}

// Older waiting commands go first. If some still wait after the flush, this one joins them, since
// pushing it directly would overtake them and break the rule that an applied serial covers every
// lower one.
uint64_t AudioSystem::Send(AudioMixer::Command c) {
    c.serial = nextSerial_++;
    Flush();
    if (!overflow_.empty() || !mixer_.Push(c)) overflow_.push_back(c);
    return c.serial;
}

void AudioSystem::Flush() {
    while (!overflow_.empty() && mixer_.Push(overflow_.front())) overflow_.pop_front();
}

void AudioSystem::RetireClips() {
    const uint64_t applied = mixer_.AppliedSerial();
    // At or below the applied serial the mixer has let go of the pointers, so dropping the
    // references here cannot pull samples from under it.
    std::erase_if(retired_, [applied](const auto& r) { return r.first <= applied; });
}

// ---- groups ----

int AudioSystem::FindGroup(std::string_view name) const {
    for (size_t i = 0; i < groups_.size(); ++i)
        if (groups_[i].name == name) return static_cast<int>(i);
    return -1;
}

int AudioSystem::AddGroup(std::string name, std::string_view parent) {
    int p = FindGroup(parent);
    // Refuses an unknown parent, a name already taken and a full table. As the parent must exist,
    // its index is lower than the new one, which the mixer's single pass over the groups depends
    // on.
    if (p < 0 || FindGroup(name) >= 0 || groups_.size() >= static_cast<size_t>(AudioMixer::kMaxGroups))
        return -1;
    int index = static_cast<int>(groups_.size());
    groups_.push_back({std::move(name), p});
    auto c = Cmd(Op::SetGroupParent, index);
    c.index = p;
    Send(c);
    return index;
}

bool AudioSystem::ExposeVolume(std::string parameter, std::string_view group) {
    int g = FindGroup(group);
    if (g < 0) return false;
    for (auto& p : parameters_) {
        if (p.name == parameter) {
            // A name already exposed is pointed at the new group and keeps its decibels, so names
            // stay unique.
            p.group = g;
            return true;
        }
    }
    parameters_.push_back({std::move(parameter), g, 0.0f});
    return true;
}

float AudioSystem::DecibelsToGain(float decibels) {
    if (!(decibels > kMinDecibels)) return 0.0f;  // also NaN
    // 0 dB gives 1, -20 dB gives 0.1 and the upper limit of 20 dB gives 10. The lowest level is
    // treated as full silence above, not as a tiny gain.
    return std::pow(10.0f, std::min(decibels, kMaxDecibels) / 20.0f);
}

bool AudioSystem::SetFloat(std::string_view parameter, float decibels) {
    for (auto& p : parameters_) {
        if (p.name != parameter) continue;
        // NaN needs its own case because std::clamp would pass it through.
        p.decibels = std::isnan(decibels) ? kMinDecibels : std::clamp(decibels, kMinDecibels, kMaxDecibels);
        auto c = Cmd(Op::SetGroupGain, p.group);
        c.value = DecibelsToGain(p.decibels);
        Send(c);
        return true;
    }
    return false;
}

bool AudioSystem::GetFloat(std::string_view parameter, float& decibels) const {
    for (const auto& p : parameters_) {
        if (p.name == parameter) {
            decibels = p.decibels;
            return true;
        }
    }
    return false;
}

// ---- voices ----

AudioVoice AudioSystem::CreateVoice() {
    // The empty handle returned here is not valid, so callers can detect it and try again later.
    if (freeVoices_.empty()) {
        Log::Warning("Audio: all " + std::to_string(AudioMixer::kMaxVoices) + " voices are in use");
        return AudioVoice();
    }
    int index = freeVoices_.back();
    freeVoices_.pop_back();
    Voice& v = voices_[index];
    // Saved across the reset and raised by one, so handles to the slot's previous owner no longer
    // match in Find.
    uint32_t generation = v.generation + 1;
    v = Voice();
    v.inUse = true;
    v.generation = generation;
    // The slot may carry settings of its last owner.
    Send(Cmd(Op::Stop, index));
    SendVolume(index, v);
    auto pan = Cmd(Op::SetPan, index);
    Send(pan);
    auto pitch = Cmd(Op::SetPitch, index);
    pitch.value = 1.0;
    Send(pitch);
    Send(Cmd(Op::SetLoop, index));
    Send(Cmd(Op::SetGroup, index));
    return AudioVoice(this, life_, index, generation);
}

AudioSystem::Voice* AudioSystem::Find(int index, uint32_t generation) const {
    if (index < 0 || index >= static_cast<int>(voices_.size())) return nullptr;
    Voice& v = voices_[index];
    // Both tests are needed: a released slot keeps its generation until it is taken again, and a
    // retaken one is in use under another number.
    return v.inUse && v.generation == generation ? &v : nullptr;
}

// The mixer reports a natural end by serial, and this brings the local state up to date when
// someone asks. If play 40 ends after play 52 was sent, the numbers differ and the newer play
// stays Playing.
void AudioSystem::Refresh(int index, Voice& v) const {
    if (v.state != State::Stopped && mixer_.EndedPlay(index) == v.playSerial) {
        v.state = State::Stopped;
        v.position = 0;
    }
}

void AudioSystem::SendVolume(int index, const Voice& v) {
    auto c = Cmd(Op::SetVolume, index);
    // Mute is sent as zero volume while v.volume keeps its value, so unmuting restores it.
    c.value = v.mute ? 0.0 : v.volume;
    Send(c);
}

void AudioSystem::ReleaseVoice(int index, uint32_t generation) {
    Voice* v = Find(index, generation);
    if (!v) return;
    // Stops the mixer voice and retires its clip. It must come before inUse is cleared, or Find
    // would reject the handle and the clip would stay attached.
    VoiceSetClip(index, generation, nullptr);
    v->inUse = false;
    freeVoices_.push_back(index);
}

void AudioSystem::VoiceSetClip(int index, uint32_t generation, std::shared_ptr<const AudioClip> clip) {
    Voice* v = Find(index, generation);
    // Setting the same clip again does nothing, so it does not interrupt playback.
    if (!v || v->clip == clip) return;
    auto c = Cmd(Op::SetClip, index);
    std::shared_ptr<ClipStream> stream;
    if (clip && clip->streamed()) {
        // If this fails, the command carries neither samples nor a stream, and the mixer voice
        // stays inactive.
        stream = clip->OpenStream();
        if (!stream) Log::Error("Audio: cannot stream " + clip->Name() + "; the voice stays silent");
    }
    if (clip) {
        c.samples = clip->Data();
        c.stream = stream.get();
        c.frames = clip->Samples();
        c.channels = clip->Channels();
        c.rate = clip->Frequency();
    }
    uint64_t serial = Send(c);
    // The mixer may still be reading the old clip and stream, so they are kept under this
    // command's serial until it has been applied. The raw pointers just sent are kept alive by the
    // members assigned next.
    if (v->clip) retired_.emplace_back(serial, std::move(v->clip));
    if (v->stream) retired_.emplace_back(serial, std::move(v->stream));
    v->stream = std::move(stream);
    v->clip = std::move(clip);
    v->state = State::Stopped;
    v->position = 0;
    v->positionSerial = serial;
    RetireClips();
}

const std::shared_ptr<const AudioClip>* AudioSystem::VoiceClip(int index, uint32_t generation) const {
    const Voice* v = Find(index, generation);
    return v ? &v->clip : nullptr;
}

int64_t AudioSystem::ToFrame(double dspTime) const {
    // NaN, infinities and negative times mean the next buffer; otherwise 1.5 s at 48000 Hz becomes
    // frame 72000.
    if (!std::isfinite(dspTime)) return AudioMixer::kStartNow;
    double f = std::round(dspTime * mixer_.SampleRate());
    if (f < 0) return AudioMixer::kStartNow;
    // Capped below the int64_t maximum, because converting a double out of range is undefined.
    return static_cast<int64_t>(std::min(f, 9.0e18));
}

void AudioSystem::VoicePlay(int index, uint32_t generation, int64_t startFrame) {
    Voice* v = Find(index, generation);
    if (!v || !v->clip) return;
    Refresh(index, *v);
    // A stopped voice starts where VoiceSetPosition left it, or at 0. Calling this on a playing or
    // paused voice restarts it from the beginning.
    double from = v->state == State::Stopped ? v->position : 0.0;
    auto c = Cmd(Op::Play, index);
    c.frame = startFrame;
    c.value = from;
    uint64_t serial = Send(c);
    v->state = State::Playing;
    // playSerial is matched against the mixer's ended play, and positionSerial marks when its
    // published position starts to reflect this play.
    v->playSerial = serial;
    v->positionSerial = serial;
    v->position = from;
}

void AudioSystem::VoiceSetStart(int index, uint32_t generation, int64_t startFrame) {
    Voice* v = Find(index, generation);
    // The mixer makes its own check and ignores the command if the voice is already sounding.
    if (!v || v->state == State::Stopped) return;
    auto c = Cmd(Op::SetStart, index);
    c.frame = startFrame;
    Send(c);
}

void AudioSystem::VoiceStop(int index, uint32_t generation) {
    Voice* v = Find(index, generation);
    if (!v) return;
    v->positionSerial = Send(Cmd(Op::Stop, index));
    v->state = State::Stopped;
    v->position = 0;
}

void AudioSystem::VoicePause(int index, uint32_t generation, bool pause) {
    Voice* v = Find(index, generation);
    if (!v) return;
    // Done first so that a voice that has already run out is seen as Stopped and not marked
    // Paused.
    Refresh(index, *v);
    if (pause && v->state == State::Playing) {
        Send(Cmd(Op::Pause, index));
        v->state = State::Paused;
    } else if (!pause && v->state == State::Paused) {
        Send(Cmd(Op::Resume, index));
        v->state = State::Playing;
    }
}

AudioSystem::State AudioSystem::VoiceState(int index, uint32_t generation) const {
    Voice* v = Find(index, generation);
    if (!v) return State::Stopped;
    Refresh(index, *v);
    return v->state;
}

double AudioSystem::VoicePosition(int index, uint32_t generation) const {
    Voice* v = Find(index, generation);
    if (!v) return 0.0;
    Refresh(index, *v);
    // Until the last command that moved the voice is applied, the mixer's position is out of date.
    // After a seek with serial 70 while 68 is applied, the requested position is returned. The
    // serial is read before the position, matching the order in which Render publishes them.
    if (v->state == State::Stopped || v->positionSerial > mixer_.AppliedSerial()) return v->position;
    return mixer_.PublishedPosition(index);
}

void AudioSystem::VoiceSetPosition(int index, uint32_t generation, double frames) {
    Voice* v = Find(index, generation);
    if (!v) return;
    Refresh(index, *v);
    // Without a clip the limit is 0, so the position stays at the start.
    double limit = v->clip ? static_cast<double>(v->clip->Samples()) : 0.0;
    v->position = std::isfinite(frames) ? std::clamp(frames, 0.0, limit) : 0.0;
    if (v->state == State::Stopped) return;  // the next Play carries it
    auto c = Cmd(Op::Seek, index);
    c.value = v->position;
    v->positionSerial = Send(c);
}

void AudioSystem::VoiceSet(int index, uint32_t generation, Setting setting, float value) {
    Voice* v = Find(index, generation);
    if (!v) return;
    // Replaced up front because the clamps below would let NaN through to the mixer.
    if (std::isnan(value)) value = 0.0f;
    switch (setting) {
        case Setting::Volume:
            v->volume = std::clamp(value, 0.0f, 1.0f);
            SendVolume(index, *v);
            break;
        case Setting::Mute:
            v->mute = value != 0.0f;
            SendVolume(index, *v);
            break;
        case Setting::Pan: {
            v->pan = std::clamp(value, -1.0f, 1.0f);
            auto c = Cmd(Op::SetPan, index);
            c.value = v->pan;
            Send(c);
            break;
        }
        case Setting::Pitch: {
            // Zero is allowed and makes the mixer hold the voice in place, silent.
            v->pitch = std::clamp(value, 0.0f, kMaxPitch);
            auto c = Cmd(Op::SetPitch, index);
            c.value = v->pitch;
            Send(c);
            break;
        }
        case Setting::Loop: {
            v->loop = value != 0.0f;
            auto c = Cmd(Op::SetLoop, index);
            c.index = v->loop ? 1 : 0;
            Send(c);
            break;
        }
    }
}

bool AudioSystem::VoiceSetGroup(int index, uint32_t generation, int group) {
    Voice* v = Find(index, generation);
    if (!v) return false;
    // An unknown group still routes the voice to the master group, and the false result lets the
    // caller report it.
    bool known = group >= 0 && group < static_cast<int>(groups_.size());
    v->group = known ? group : kMasterGroup;
    auto c = Cmd(Op::SetGroup, index);
    c.index = v->group;
    Send(c);
    return known;
}

}  // namespace engine
