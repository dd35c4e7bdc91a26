#pragma once
// Destroys its object time seconds of game time after its first frame, also when the
// object is deactivated meanwhile.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"

class AutoDestroy : public engine::Component {
    DG_COMPONENT("AutoDestroy")
public:
    float time = 0;

    template <class V>
    void Fields(V& v) {
        Component::Fields(v);
        v("time", time);
    }

    void Start() override;

private:
    static engine::Routine DestroyAfter(engine::Ref<engine::Object> target, float seconds);
};
