/*
 * Forwards a component's state changes and routine calls to the World, which keeps the lists the
 * component may be in. The destructor and SetEnabled also work without a World; the routine calls
 * need one.
 */
#include "engine/core/Component.h"

#include "engine/core/World.h"

namespace engine {

Component::~Component() {
    // Freed while still listed (removed outside the end-of-frame destruction): the lists
    // must not keep it.
    if (listed_ || inWalk_ || inWalkAdds_ || inUnstarted_)
        if (World* w = World::Get()) w->ComponentFreed(this);
}

void Component::SetEnabled(bool e) {
    // A repeated value or a destroyed component never reaches the World.
    if (e == enabled_ || destroyed_) return;
    if (World* w = World::Get())
        w->SetEnabledInternal(this, e);
    else
        enabled_ = e;
}

bool Component::isActiveAndEnabled() const {
    // owner_ is tested before the calls made through it.
    return enabled_ && !destroyed_ && owner_ && !owner_->destroyed() && owner_->activeInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine r) { return World::Get()->StartRoutine(std::move(r), this); }
void Component::StopRoutine(const RoutineHandle& h) { World::Get()->StopRoutine(h); }
void Component::StopAllRoutines() { World::Get()->StopRoutinesOf(this); }

std::string Component::DebugName() const {
    // A component without an owner still gets a printable name, such as "?:Component".
    return (owner_ ? owner_->Path() : std::string("?")) + ":" + TypeName();
}

}  // namespace engine
