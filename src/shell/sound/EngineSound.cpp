/*
 * Plays an optional start sound and then the hum, with isStarting marking the time between. Play
 * sets the flag, and Update polls the start sound and hands over to the hum once it is no longer
 * playing. SetSpeedRatio only stores a target, which Update approaches frame by frame while no
 * start sound is pending.
 */
#include "shell/sound/EngineSound.h"

#include <algorithm>

#include "engine/core/Math.h"
#include "engine/core/Time.h"

DG_REGISTER_COMPONENT(EngineSound)

void EngineSound::Awake() {
    targetPitch = 1.0f;
    if (engine::AudioSource* hum = sound.Get()) hum->volume = volumeScale;
    isStarting = false;
}

void EngineSound::Play() {
    if (engine::AudioSource* start = startSound.Get()) {
        start->volume = volumeScale;
        start->Play();
        isStarting = true;
    } else if (engine::AudioSource* hum = sound.Get()) {
        hum->Play();
    }
}

void EngineSound::Stop() {
    if (isStarting) {
        if (engine::AudioSource* start = startSound.Get()) start->Stop();
        // Without this, Update would see the start sound silent and start the hum after all.
        isStarting = false;
    } else if (engine::AudioSource* hum = sound.Get()) {
        hum->Stop();
    }
}

void EngineSound::SetSpeedRatio(float ratio) {
    // With pitches 0.5 to 1.5, a ratio of 0.5 aims at 1.0.
    targetPitch = minPitch + (maxPitch - minPitch) * engine::Mathf::Clamp01(ratio);
}

void EngineSound::Update() {
    engine::AudioSource* hum = sound.Get();
    if (isStarting) {
        engine::AudioSource* start = startSound.Get();
        if (!start || !start->isPlaying()) {
            isStarting = false;
            if (hum) hum->Play();
        }
        return;
    }
    if (!hum) return;
    // A 0.02 second frame closes 0.4 of the gap; from 0.05 seconds up the cap of 1 lands on the
    // target without overshooting.
    float a = std::min(20.0f * engine::Time::deltaTime(), 1.0f);
    hum->pitch = hum->pitch + (targetPitch - hum->pitch) * a;
    hum->volume = (hum->volume + ((0.3f + 0.7f * targetPitch) - hum->volume) * a) * volumeScale;
}
