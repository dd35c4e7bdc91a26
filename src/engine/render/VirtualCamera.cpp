/*
 * Keeps the shared list of active virtual cameras and moves each camera's transform toward the
 * pose its targets ask for. OnEnable lists the camera, stamps it and requests a snap; UpdateState
 * then takes TargetState and either jumps to it or closes part of the gap from GetState. OnDisable
 * takes the camera off the list.
 */
#include "engine/render/VirtualCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

DG_REGISTER_COMPONENT(VirtualCamera)

namespace {

// Active cameras in activation order. Refs, so a camera destroyed without its
// OnDisable having run yet simply reads null and is skipped.
std::vector<Ref<VirtualCamera>>& Registry() {
    static std::vector<Ref<VirtualCamera>> cams;
    return cams;
}

// The first stamp is 1, above the 0 of a camera that was never enabled.
uint64_t NextStamp() {
    static uint64_t next = 0;
    return ++next;
}

// Share of the gap closed in dt with an exponential approach of time constant tau.
float Approach(float dt, float tau) {
    // Tested before dt, so an undamped camera reaches its target even in a step of zero length; it
    // also keeps the division below away from zero.
    if (tau <= 0) return 1.0f;
    if (dt <= 0) return 0.0f;
    // With dt = tau = 0.5 this is 1 - 1/e, about 0.63. Two half steps leave the same gap as one
    // whole step, so the approach to a resting target does not depend on the frame rate.
    return 1.0f - std::exp(-dt / tau);
}

}  // namespace

VirtualCamera::State VirtualCamera::State::Blend(const State& a, const State& b, float w) {
    State s;
    s.position = Vec3::LerpUnclamped(a.position, b.position, w);
    s.rotation = Quat::Slerp(a.rotation, b.rotation, w);
    s.fieldOfView = a.fieldOfView + (b.fieldOfView - a.fieldOfView) * w;
    return s;
}

VirtualCamera::State VirtualCamera::TargetState() const {
    State s;
    s.fieldOfView = fieldOfView;
    const Object* f = follow.Get();
    const Object* l = lookAt.Get();
    if (f) {
        s.position = f->transform().TransformPoint(followOffset);
        s.rotation = f->transform().rotation();
    } else {
        s.position = transform().position();
        s.rotation = transform().rotation();
    }
    if (l) {
        // Measured from the position chosen above, so the follow target has to be resolved first.
        // When the aim point practically coincides with it there is no direction to look in, and
        // the rotation from above stays.
        Vec3 aim = l->transform().TransformPoint(lookAtOffset) - s.position;
        if (aim.SqrLength() > kEpsilon) s.rotation = Quat::LookRotation(aim, Vec3::Up());
    }
    return s;
}

VirtualCamera::State VirtualCamera::GetState() const {
    return {transform().position(), transform().rotation(), fieldOfView};
}

void VirtualCamera::UpdateState(float dt) {
    int64_t frame = Time::frameCount();
    // A second call in the same frame does nothing, whatever its dt, so damping is not applied
    // twice.
    if (frame == lastUpdateFrame_) return;
    lastUpdateFrame_ = frame;
    if (!follow && !lookAt) {
        // Dropping the pending snap means that a target assigned in a later frame is approached
        // with damping unless SnapToTarget is called.
        snap_ = false;
        return;
    }
    State target = TargetState();
    if (snap_) {
        snap_ = false;
        transform().SetPositionAndRotation(target.position, target.rotation);
        return;
    }
    State now = GetState();
    Vec3 p = Vec3::LerpUnclamped(now.position, target.position, Approach(dt, positionDamping));
    Quat r = Quat::Slerp(now.rotation, target.rotation, Approach(dt, rotationDamping));
    transform().SetPositionAndRotation(p, r);
}

void VirtualCamera::OnEnable() {
    activationStamp_ = NextStamp();
    snap_ = true;
    auto& reg = Registry();
    // Removing its own entry first keeps a camera from being listed twice and puts it at the end
    // as the newest. Entries of destroyed cameras go in the same pass.
    reg.erase(std::remove_if(reg.begin(), reg.end(),
                             [this](const Ref<VirtualCamera>& r) { return !r || r.Get() == this; }),
              reg.end());
    reg.emplace_back(this);
}

void VirtualCamera::OnDisable() {
    auto& reg = Registry();
    reg.erase(std::remove_if(reg.begin(), reg.end(),
                             [this](const Ref<VirtualCamera>& r) { return !r || r.Get() == this; }),
              reg.end());
}

std::vector<VirtualCamera*> VirtualCamera::ActiveCameras() {
    std::vector<VirtualCamera*> out;
    for (auto& r : Registry())
        if (VirtualCamera* c = r.Get(); c && c->isActiveAndEnabled()) out.push_back(c);
    return out;
}

VirtualCamera* VirtualCamera::FindByName(std::string_view name) {
    World* w = World::Get();
    if (!w) return nullptr;
    for (VirtualCamera* c : w->FindObjectsOfType<VirtualCamera>(true))
        if (c->Name() == name) return c;
    return nullptr;
}

}  // namespace engine
