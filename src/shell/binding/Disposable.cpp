/*
 * Destroys what the reference still resolves to, then clears it either way.
 */
#include "shell/binding/Disposable.h"

void Disposable::SafeDispose(engine::Ref<engine::Object>& obj) {
    if (engine::Object* o = obj.Get()) engine::Object::Destroy(o);
    obj.Reset();
}
