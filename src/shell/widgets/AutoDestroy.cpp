#include "shell/widgets/AutoDestroy.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"

DG_REGISTER_COMPONENT(AutoDestroy)

void AutoDestroy::Start() {
    // Not hosted on this component: a deactivated object would stop it.
    engine::World::Get()->StartRoutine(DestroyAfter(engine::Ref<engine::Object>(gameObject()), time),
                                       nullptr);
}

engine::Routine AutoDestroy::DestroyAfter(engine::Ref<engine::Object> target, float seconds) {
    co_await engine::WaitSeconds(seconds);
    if (engine::Object* o = target.Get()) engine::Object::Destroy(o);
}
