#pragma once
// The persistent audio manager of the menus and screens: interface effects from a clip
// table indexed by SoundIDs, music from the same table through the cross-fader, and the
// player's audio settings, kept in the preferences store and applied to the mixer's
// exposed volume parameters in decibels.
//
// Effect sources come from three pools (2D, positioned, ambient) made from templates on
// first use and grown when every source is playing; the pools never shrink.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Math.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "shell/sound/AudioSourceCrossFader.h"
#include "shell/sound/GameAudioSettings.h"
#include "shell/sound/SoundIDs.h"
#include "shell/sound/SoundType.h"
#include "shell/utilities/SingletonPersistent.h"

class SoundSystem : public Orvane::Utilities::SingletonPersistent<SoundSystem> {
    DG_COMPONENT("SoundSystem")
public:
    static constexpr float MUSIC_FADE_TIME = 1.0f;
    static constexpr const char* MASTER_VOLUME = "MasterVolume";
    static constexpr const char* MUSIC_VOLUME = "MusicVolume";
    static constexpr const char* SFX_VOLUME = "SFXVolume";
    static constexpr const char* AUDIO_SETTINGS_KEY = "AUDIO_SETTINGS";

    engine::Ref<AudioSourceCrossFader> MusicCrossFader;
    std::shared_ptr<engine::Template> SFXPlayerPreb;
    std::shared_ptr<engine::Template> SFX3DPlayerPreb;
    std::shared_ptr<engine::Template> AmbPlayerPreb;
    std::vector<std::shared_ptr<engine::AudioClip>> clips;  // in SoundIDs order

    template <class V>
    void Fields(V& v) {
        Component::Fields(v);
        v("MusicCrossFader", MusicCrossFader);
        v("SFXPlayerPreb", SFXPlayerPreb);
        v("SFX3DPlayerPreb", SFX3DPlayerPreb);
        v("AmbPlayerPreb", AmbPlayerPreb);
        v("clips", clips);
    }

    void Awake() override;
    // The first frame: reads the settings and applies the volumes.
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    static bool IsDestroy() { return isDestroy; }
    // 20 log10 of the volume clamped to [0.0001, 1]: 1 is 0 dB, 0 is -80 dB.
    static float VolumeToDecibels(float volume);

    // Playing; each returns the source used, or null (an id outside the clip table, an
    // unknown group, a template without a source).
    engine::AudioSource* Play(SoundType type, SoundIDs soundID, bool loop, float volume);
    engine::AudioSource* PlaySFX(SoundIDs id) { return Play(SoundType::SFX, id, false, 1.0f); }
    engine::AudioSource* PlaySFXLoop(SoundIDs id) { return Play(SoundType::SFX, id, true, 1.0f); }
    engine::AudioSource* PlayBGM(SoundIDs id) { return Play(SoundType::MUSIC, id, true, 1.0f); }
    // A random id from `from` to `to`, both included.
    engine::AudioSource* PlayRandomSFX(SoundIDs from, SoundIDs to);
    engine::AudioSource* PlaySFX(std::shared_ptr<engine::AudioClip> clip, bool loop, float volume);
    void AddSoundGroup(const std::string& name, SoundIDs id);
    engine::AudioSource* PlaySFXGroup(const std::string& name);
    engine::AudioSource* PlaySFX3D(SoundIDs soundID, engine::Vec3 position);
    engine::AudioSource* PlaySFX3DGroup(const std::string& name, engine::Vec3 position);

    // Pools: the first source not playing, or a new one from the template.
    engine::AudioSource* GetSFXAudioSource();
    engine::AudioSource* GetSFX3DAudioSource();
    engine::AudioSource* GetAmbAudioSource();
    void ReturnAudioSource(engine::Transform* audioTransform);
    size_t SFXPoolSize() const { return sfxPool.size(); }

    // Settings.
    float GetSFXVolume() const { return settings.sfxVolume; }
    float GetMusicVolume() const { return settings.musicVolume; }
    float GetAudioOffset() const { return settings.audioOffset; }
    const GameAudioSettings& GetSettings() const { return settings; }
    void OnMusicVolumeChange(float value, bool settingChange);
    void OnSFXVolumeChange(float value, bool settingChange);
    void OnVolumeChanged(SoundType type, float volume);
    void OnVolumeChangeByPercent(SoundType type, float percent, bool forceSettingChange);
    void OnMasterVolumeChange(float value);
    void LowerBGMVolume() { ApplyMusicVolume(); }
    void ResumeBGMVolume() { ApplyMusicVolume(); }
    void ReduceLoopTypeVolume() { ApplyMusicVolume(); }
    void ResumeLoopTypeVolume() { ApplyMusicVolume(); }
    void OnAudioOffsetChange(float value) { settings.audioOffset = value; }
    void LoadSettings();
    void SaveSettings();

private:
    bool IsInTable(SoundIDs id) const;
    engine::AudioSource* FromPool(std::vector<engine::Ref<engine::AudioSource>>& pool,
                                  const std::shared_ptr<engine::Template>& preb, const char* prebName);
    void ApplyMusicVolume();
    void ApplySFXVolume();
    static void SetMixerVolume(const char* parameter, float volume);

    std::vector<engine::Ref<engine::AudioSource>> sfxPool;
    std::vector<engine::Ref<engine::AudioSource>> sfx3DPool;
    std::vector<engine::Ref<engine::AudioSource>> ambPool;
    std::map<std::string, std::vector<SoundIDs>> soundGroups;
    GameAudioSettings settings;
    static inline bool isDestroy = false;
};
