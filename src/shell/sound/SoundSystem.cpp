/*
 * Plays interface effects and music, and carries the player's volume settings to the mixer. Play
 * sends music to the cross-fader and other types to PlaySFX, which borrows an idle source from a
 * pool; positioned effects use a separate pool. The settings record is shared state: LoadSettings
 * fills it at Start, the volume handlers change it, and SetMixerVolume sends volumes on in
 * decibels. Changes stay in memory until SaveSettings, which a pause calls.
 */
#include "shell/sound/SoundSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "shell/orvane/Logger.h"
#include "shell/orvane/OfflineData.h"

DG_REGISTER_COMPONENT(SoundSystem)

namespace {
constexpr std::string_view TAG = "[SoundSystem]";
}

void SoundSystem::Awake() {
    SingletonPersistent::Awake();
    if (!claimed()) return;
    isDestroy = false;
}

void SoundSystem::Start() {
    if (!claimed()) return;
    LoadSettings();
}

void SoundSystem::OnDestroy() {
    // A copy that is not claimed leaves the static flag alone, so destroying a duplicate does not
    // make IsDestroy() report the sound system as gone.
    if (claimed()) isDestroy = true;
}

void SoundSystem::OnApplicationPause(bool paused) {
    // Saves on the way into a pause, not on the way out.
    if (paused && claimed()) SaveSettings();
}

float SoundSystem::VolumeToDecibels(float volume) {
    // std::clamp lets NaN through, since its comparisons are false, so NaN has to be caught first.
    if (std::isnan(volume)) volume = 0;  // counts as silence
    // The 0.0001 floor keeps log10 away from zero, where it gives minus infinity. For example,
    // 0.75 becomes about -2.5 dB and 0.5 about -6 dB.
    return 20.0f * std::log10(std::clamp(volume, 0.0001f, 1.0f));
}

bool SoundSystem::IsInTable(SoundIDs id) const {
    // EMPTY (-1) fails the lower bound, so the size_t casts that follow this check see valid
    // indices.
    int i = static_cast<int>(id);
    return i >= 0 && i < static_cast<int>(clips.size());
}

// ---------------------------------------------------------------- playing

engine::AudioSource* SoundSystem::Play(SoundType type, SoundIDs soundID, bool loop, float volume) {
    if (!IsInTable(soundID)) return nullptr;
    const auto& clip = clips[static_cast<size_t>(soundID)];
    if (type == SoundType::MUSIC) {
        AudioSourceCrossFader* fader = MusicCrossFader.Get();
        if (!fader) return nullptr;
        engine::AudioSource* source = fader->CrossFade(clip, volume, MUSIC_FADE_TIME);
        // The loop flag is set afterwards because the fader decides which source plays the clip.
        if (source) source->loop = loop;
        return source;
    }
    return PlaySFX(clip, loop, volume);
}

engine::AudioSource* SoundSystem::PlayRandomSFX(SoundIDs from, SoundIDs to) {
    int lo = static_cast<int>(from), hi = static_cast<int>(to);
    if (hi < lo) return nullptr;
    // Range leaves out its upper bound, hence hi + 1: SFX_SELECT to LOSE draws from Range(1, 4),
    // giving 1, 2 or 3. An id drawn outside the table yields null in Play.
    return PlaySFX(static_cast<SoundIDs>(engine::Random::Range(lo, hi + 1)));
}

engine::AudioSource* SoundSystem::PlaySFX(std::shared_ptr<engine::AudioClip> clip, bool loop, float volume) {
    engine::AudioSource* source = GetSFXAudioSource();
    if (!source) return nullptr;
    // Pooled sources keep the values of their last use, so loop, clip and volume are all set
    // before Play.
    source->loop = loop;
    source->clip = std::move(clip);
    source->volume = volume;
    source->Play();
    return source;
}

// Adding an id twice doubles its chance: a group holding 1, 1, 2 plays clip 1 two times in three.
void SoundSystem::AddSoundGroup(const std::string& name, SoundIDs id) { soundGroups[name].push_back(id); }

engine::AudioSource* SoundSystem::PlaySFXGroup(const std::string& name) {
    auto it = soundGroups.find(name);
    if (it == soundGroups.end() || it->second.empty()) return nullptr;
    return PlaySFX(it->second[engine::Random::Range(0, static_cast<int>(it->second.size()))]);
}

engine::AudioSource* SoundSystem::PlaySFX3D(SoundIDs soundID, engine::Vec3 position) {
    if (!IsInTable(soundID)) return nullptr;
    engine::AudioSource* source = GetSFX3DAudioSource();
    if (!source) return nullptr;
    source->transform().SetPosition(position);
    source->loop = false;
    source->clip = clips[static_cast<size_t>(soundID)];
    source->Play();
    return source;
}

engine::AudioSource* SoundSystem::PlaySFX3DGroup(const std::string& name, engine::Vec3 position) {
    auto it = soundGroups.find(name);
    if (it == soundGroups.end() || it->second.empty()) return nullptr;
    return PlaySFX3D(it->second[engine::Random::Range(0, static_cast<int>(it->second.size()))], position);
}

// ---------------------------------------------------------------- pools

engine::AudioSource* SoundSystem::FromPool(std::vector<engine::Ref<engine::AudioSource>>& pool,
                                           const std::shared_ptr<engine::Template>& preb,
                                           const char* prebName) {
    // An idle source is not reserved when it is handed out: until the caller starts it, the next
    // request can return the same one. References to destroyed sources read null and are skipped.
    for (auto& ref : pool) {
        engine::AudioSource* source = ref.Get();
        if (source && !source->isPlaying()) {
            // A caller may have attached the source to another object, so it is brought back under
            // the sound system before reuse.
            source->transform().SetParent(&transform());
            return source;
        }
    }
    engine::Object* copy = preb ? engine::Instantiate(*preb, &transform()) : nullptr;
    engine::AudioSource* source = copy ? copy->GetComponent<engine::AudioSource>() : nullptr;
    if (!source) {
        // A copy without an AudioSource is of no use to the pool and would otherwise stay in the
        // scene.
        if (copy) engine::Object::Destroy(copy);
        Orvane::Logger::Error(std::string(prebName) + " had issue", TAG);
        return nullptr;
    }
    pool.emplace_back(source);
    return source;
}

engine::AudioSource* SoundSystem::GetSFXAudioSource() {
    return FromPool(sfxPool, SFXPlayerPreb, "SFXPlayerPreb");
}

engine::AudioSource* SoundSystem::GetSFX3DAudioSource() {
    return FromPool(sfx3DPool, SFX3DPlayerPreb, "SFX3DPlayerPreb");
}

// The source comes back without a clip being set or started here; that is left to the caller.
engine::AudioSource* SoundSystem::GetAmbAudioSource() {
    return FromPool(ambPool, AmbPlayerPreb, "AmbPlayerPreb");
}

// Only the parent changes. A source still playing goes on playing, and FromPool passes it over
// until it stops.
void SoundSystem::ReturnAudioSource(engine::Transform* audioTransform) {
    if (audioTransform) audioTransform->SetParent(&transform());
}

// ---------------------------------------------------------------- settings and volumes

void SoundSystem::SetMixerVolume(const char* parameter, float volume) {
    // Without an audio system the mixer is left as it is, while the stored setting keeps its
    // value.
    if (engine::AudioSystem* audio = engine::AudioSystem::Instance())
        audio->SetFloat(parameter, VolumeToDecibels(volume));
}

void SoundSystem::ApplyMusicVolume() { SetMixerVolume(MUSIC_VOLUME, settings.musicVolume); }

void SoundSystem::ApplySFXVolume() { SetMixerVolume(SFX_VOLUME, settings.sfxVolume); }

void SoundSystem::LoadSettings() {
    // Resetting first means a missing or unreadable record gives effects 1.0, music 0.75 and
    // offset 0, and that loading again drops unsaved changes.
    settings = GameAudioSettings();
    if (Orvane::OfflineData::ContainsKey(AUDIO_SETTINGS_KEY)) {
        auto read = GameAudioSettings::FromJson(Orvane::OfflineData::GetString(AUDIO_SETTINGS_KEY));
        if (read)
            settings = *read;
        else
            Orvane::Logger::Error("AUDIO_SETTINGS is not a settings record; using the defaults", TAG);
    }
    ApplySFXVolume();
    ApplyMusicVolume();
}

void SoundSystem::SaveSettings() { Orvane::OfflineData::SetString(AUDIO_SETTINGS_KEY, settings.ToJson()); }

void SoundSystem::OnMusicVolumeChange(float value, bool settingChange) {
    if (settingChange) settings.musicVolume = value;
    ApplyMusicVolume();
}

void SoundSystem::OnSFXVolumeChange(float value, bool settingChange) {
    if (settingChange) settings.sfxVolume = value;
    ApplySFXVolume();
}

void SoundSystem::OnVolumeChanged(SoundType type, float volume) {
    if (type == SoundType::MUSIC)
        OnMusicVolumeChange(volume, true);
    else
        OnSFXVolumeChange(volume, true);
}

void SoundSystem::OnVolumeChangeByPercent(SoundType type, float percent, bool forceSettingChange) {
    if (type == SoundType::MUSIC) {
        // The percent is a factor on the current setting, so repeated calls compound: 0.8 changed
        // by 0.5 twice ends at 0.2.
        if (forceSettingChange) settings.musicVolume *= percent;
        ApplyMusicVolume();
    } else {
        if (forceSettingChange) settings.sfxVolume *= percent;
        ApplySFXVolume();
    }
}

// The master volume goes straight to the mixer and is not part of the settings record, so
// SaveSettings does not keep it.
void SoundSystem::OnMasterVolumeChange(float value) { SetMixerVolume(MASTER_VOLUME, value); }
