/*
 * Swaps music between two sources, with curSourceId naming the current one and 1 - curSourceId the
 * idle one. Both public operations cancel the running fades, start new FadeSource routines and
 * then flip the index. A fade-out stops its source only in its end callback, so a cancelled one
 * never does.
 */
#include "shell/sound/AudioSourceCrossFader.h"

#include "engine/core/Math.h"
#include "engine/core/Time.h"

DG_REGISTER_COMPONENT(AudioSourceCrossFader)

void AudioSourceCrossFader::StopFades() {
    // An interrupted fade leaves its source at the volume it had reached.
    if (fadeoutCoroutine.IsRunning()) StopRoutine(fadeoutCoroutine);
    if (fadeinCoroutine.IsRunning()) StopRoutine(fadeinCoroutine);
    fadeoutCoroutine = {};
    fadeinCoroutine = {};
}

engine::AudioSource* AudioSourceCrossFader::CrossFade(std::shared_ptr<engine::AudioClip> clip, float volume,
                                                      float fadingTime) {
    if (sources.size() < 2) return nullptr;
    engine::AudioSource* current = sources[curSourceId].Get();
    engine::AudioSource* next = sources[1 - curSourceId].Get();
    // Checked before anything changes: without a target source the current music and its fades
    // carry on.
    if (!next) return nullptr;
    next->clip = std::move(clip);
    // Silent before it starts, so its first buffer does not sound at the old volume.
    next->volume = 0;
    next->Play();
    // Needed before the new fades start: the last fade-out may still be running on this same
    // source, and would pull its volume down and then stop the clip just started.
    StopFades();
    if (current && current->isPlaying()) {
        engine::Ref<engine::AudioSource> out(current);
        fadeoutCoroutine = StartRoutine(FadeSource(out, current->volume, 0, fadingTime, [this, out] {
            fadeoutCoroutine = {};
            if (engine::AudioSource* s = out.Get()) s->Stop();
        }));
    }
    fadeinCoroutine = StartRoutine(FadeSource(engine::Ref<engine::AudioSource>(next), next->volume, volume,
                                              fadingTime, [this] { fadeinCoroutine = {}; }));
    // From the initial 1, the first call plays on source 0 and makes 0 current; the second plays
    // on source 1.
    curSourceId = 1 - curSourceId;
    return next;
}

void AudioSourceCrossFader::Stop(float fadingTime) {
    StopFades();
    if (sources.size() < 2) return;
    engine::AudioSource* current = sources[curSourceId].Get();
    if (current && current->isPlaying()) {
        engine::Ref<engine::AudioSource> out(current);
        fadeoutCoroutine = StartRoutine(FadeSource(out, current->volume, 0, fadingTime, [this, out] {
            fadeoutCoroutine = {};
            if (engine::AudioSource* s = out.Get()) s->Stop();
        }));
    }
    curSourceId = 1 - curSourceId;
}

engine::Routine AudioSourceCrossFader::FadeSource(engine::Ref<engine::AudioSource> source, float startVolume,
                                                  float endVolume, float duration,
                                                  std::function<void()> endCallback) {
    double start = engine::Time::timeAsDouble();
    while (true) {
        engine::AudioSource* s = source.Get();
        // A destroyed source ends the fade without calling endCallback.
        if (!s) co_return;
        double elapsed = engine::Time::timeAsDouble() - start;
        // A duration of zero or less finishes on the first pass, so the division below never sees
        // zero.
        if (elapsed >= duration) {
            s->volume = endVolume;
            if (endCallback) endCallback();
            co_return;
        }
        float t = static_cast<float>(elapsed / duration);
        // Fading from 0.8 to 0 over 2 seconds, 0.5 seconds in gives t = 0.25 and a volume of 0.6.
        s->volume = engine::Mathf::Clamp01(startVolume + (endVolume - startVolume) * t);
        co_await engine::NextFrame();
    }
}
