#pragma once
// Turns its object about its own up axis, on game time.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

class AutoRotate : public engine::Component {
    DG_COMPONENT("AutoRotate")
public:
    // Degrees per second.
    float speed = 0;

    template <class V>
    void Fields(V& v) {
        Component::Fields(v);
        v("speed", speed);
    }

    void Update() override;
};
