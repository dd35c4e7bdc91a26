#pragma once
// An engine hum whose pitch follows a speed ratio, optionally after a start sound that
// plays once before the hum.
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

class EngineSound : public engine::Component {
    DG_COMPONENT("EngineSound")
public:
    engine::Ref<engine::AudioSource> startSound;  // optional
    engine::Ref<engine::AudioSource> sound;       // the looping hum
    float volumeScale = 1.0f;
    float minPitch = 0.0f;
    float maxPitch = 0.0f;

    template <class V>
    void Fields(V& v) {
        Component::Fields(v);
        v("startSound", startSound);
        v("sound", sound);
        v("volumeScale", volumeScale);
        v("minPitch", minPitch);
        v("maxPitch", maxPitch);
    }

    void Awake() override;
    void Update() override;

    void Play();
    void Stop();
    // The pitch aimed at: minPitch .. maxPitch over a ratio clamped to 0..1.
    void SetSpeedRatio(float ratio);
    float GetTargetPitch() const { return targetPitch; }
    bool IsStarting() const { return isStarting; }

private:
    float targetPitch = 1.0f;
    bool isStarting = false;
};
