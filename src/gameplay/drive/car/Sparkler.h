#pragma once
// One of the car's switchable particle effects (edge and floor sparks, drift smoke,
// wind): emission goes on and off without stopping the live particles.
#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/ParticleSystemComponent.h"

namespace DriveGame {

class Sparkler : public engine::Component {
    DG_COMPONENT("DriveGame.Sparkler")
public:
    engine::Ref<engine::ParticleSystemComponent> ps;

    template <class V>
    void Fields(V& v) {
        v("ps", ps);
    }

    // Starts switched off (emission off) whatever the particle system says.
    void Awake() override;
    // Switches the emission only when the state changes.
    void SetEnabled(bool value);
    bool IsEnabled() const { return isEnabled; }

private:
    bool isEnabled = false;
};

}  // namespace DriveGame
