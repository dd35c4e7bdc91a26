/*
 * Plays loaded sounds on a fixed pool of voices taken from the AudioSystem. A sound is named by
 * its index in sounds_, a playing effect by its voice's index. Play takes the first idle voice, or
 * else the one started longest ago, which plays_ decides by numbering the starts.
 */
#include "engine/audio/EffectsPlayer.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"

namespace engine {

EffectsPlayer::~EffectsPlayer() { Shutdown(); }

bool EffectsPlayer::Initialize(AudioSystem& system, int voiceCount, std::string_view group) {
    // Returns the old voices first, so they count as free below. It also forgets loaded sounds, so
    // Load belongs after Initialize.
    Shutdown();
    if (voiceCount <= 0 || voiceCount > system.FreeVoiceCount()) {
        Log::Error("Audio: the effects player cannot have " + std::to_string(voiceCount) + " voices");
        return false;
    }
    voices_.resize(static_cast<size_t>(voiceCount));
    for (auto& slot : voices_) {
        slot.voice = system.CreateVoice();
        slot.voice.SetOutputGroup(group);
    }
    return true;
}

void EffectsPlayer::Shutdown() {
    voices_.clear();  // each voice stops and is given back as it goes
    sounds_.clear();
    plays_ = 0;
}

int EffectsPlayer::Load(std::shared_ptr<const AudioClip> clip) {
    if (!clip) return -1;
    sounds_.push_back(std::move(clip));
    return static_cast<int>(sounds_.size()) - 1;
}

bool EffectsPlayer::IsLoaded(int sound) const {
    return sound >= 0 && sound < static_cast<int>(sounds_.size()) && sounds_[sound];
}

// Voices that last played the sound drop it too, even finished ones, or they would keep the clip
// alive. The emptied entry stays, so other sound numbers remain valid.
void EffectsPlayer::Unload(int sound) {
    if (!IsLoaded(sound)) return;
    for (auto& slot : voices_) {
        if (slot.sound == sound) {
            slot.voice.SetClip(nullptr);
            slot.sound = -1;
        }
    }
    sounds_[sound].reset();
}

int EffectsPlayer::Play(int sound, const PlayOptions& options) {
    if (!IsLoaded(sound) || voices_.empty()) return -1;
    if (options.startOffset >= sounds_[sound]->Length()) return -1;  // nothing left to hear
    int chosen = -1;
    for (size_t i = 0; i < voices_.size(); ++i) {
        if (!voices_[i].voice.IsPlaying()) {
            chosen = static_cast<int>(i);
            break;
        }
    }
    if (chosen < 0) {
        // With voices started as 7, 5 and 6, the second is cut off and reused.
        auto oldest = std::min_element(voices_.begin(), voices_.end(), [](const Slot& a, const Slot& b) {
            return a.startedAt < b.startedAt;
        });
        chosen = static_cast<int>(oldest - voices_.begin());
    }
    Slot& slot = voices_[chosen];
    slot.voice.SetClip(sounds_[sound]);
    // The order matters. SetTime needs the clip's rate, and Stop rewinds, so both come before it.
    // Without Stop, a voice still playing the same clip would restart from the beginning and
    // ignore the offset.
    slot.voice.Stop();
    slot.voice.SetVolume(options.volume);
    slot.voice.SetPan(options.pan);
    slot.voice.SetTime(std::max(0.0, options.startOffset));
    slot.voice.Play();
    slot.sound = sound;
    slot.startedAt = ++plays_;
    // Names the voice, not this play: once the voice is reused, the number refers to the newer
    // sound.
    return chosen;
}

void EffectsPlayer::Stop(int voice) {
    if (voice >= 0 && voice < VoiceCount()) voices_[voice].voice.Stop();
}

void EffectsPlayer::StopAll() {
    for (auto& slot : voices_) slot.voice.Stop();
}

bool EffectsPlayer::IsVoicePlaying(int voice) const {
    return voice >= 0 && voice < VoiceCount() && voices_[voice].voice.IsPlaying();
}

// Still answers the last sound after it has ended; only Unload or a new Play changes it while the
// pool exists.
int EffectsPlayer::VoiceSound(int voice) const {
    return voice >= 0 && voice < VoiceCount() ? voices_[voice].sound : -1;
}

}  // namespace engine
