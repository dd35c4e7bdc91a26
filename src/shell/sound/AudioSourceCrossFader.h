#pragma once
// Music through two alternating sources: a new clip fades in on the idle source while the
// current one fades out and stops. Fades run on the scaled game clock, so a fade started
// while the game is paused completes only once it runs again.
#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"

class AudioSourceCrossFader : public engine::Component {
    DG_COMPONENT("AudioSourceCrossFader")
public:
    // The two music sources, set in the scene.
    std::vector<engine::Ref<engine::AudioSource>> sources;

    template <class V>
    void Fields(V& v) {
        Component::Fields(v);
        v("sources", sources);
    }

    // Starts clip on the idle source and fades it in to volume while the current source
    // fades out; returns the new current source (null without two sources).
    engine::AudioSource* CrossFade(std::shared_ptr<engine::AudioClip> clip, float volume, float fadingTime);
    // Fades the current source out and stops it; the other source becomes current.
    void Stop(float fadingTime);

    // Sets the volume from startVolume toward endVolume over duration seconds of game time,
    // then calls endCallback.
    engine::Routine FadeSource(engine::Ref<engine::AudioSource> source, float startVolume, float endVolume,
                               float duration, std::function<void()> endCallback);

    int CurrentSourceId() const { return curSourceId; }
    bool IsFadingIn() const { return fadeinCoroutine.IsRunning(); }
    bool IsFadingOut() const { return fadeoutCoroutine.IsRunning(); }

private:
    void StopFades();

    engine::RoutineHandle fadeoutCoroutine;
    engine::RoutineHandle fadeinCoroutine;
    int curSourceId = 1;  // so the first music plays on source 0
};
