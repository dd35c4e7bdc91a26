/*
 * Gathers forces and torques between fixed steps and turns them into motion in Step. What is added
 * goes into two kinds of totals, rates that Step multiplies by dt and immediate changes that it
 * takes whole, and a finished dynamic step clears them. Requested moves wait in the same way and
 * are applied first.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics/Physics.h"

namespace engine {

DG_REGISTER_COMPONENT(Rigidbody)

void Rigidbody::SetMass(float m) { mass_ = std::isfinite(m) ? std::max(m, kMinMass) : 1.0f; }

// Each moment is raised to kMinMass at least, since it is divided by later: (0, 2, -1) becomes
// (1e-7, 2, 1e-7).
void Rigidbody::SetInertiaTensor(Vec3 i) {
    auto atLeast = [](float v) { return v > kMinMass ? v : kMinMass; };  // NaN too
    inertiaTensor_ = {atLeast(i.x), atLeast(i.y), atLeast(i.z)};
}

void Rigidbody::SetIsKinematic(bool k) {
    // Setting the same value again must not stop a moving body.
    if (k == isKinematic_) return;
    isKinematic_ = k;
    velocity_ = {};
    angularVelocity_ = {};
    ClearAdded();
}

void Rigidbody::ClearAdded() {
    linearRate_ = linearNow_ = torqueRate_ = torqueNow_ = angularRate_ = angularNow_ = {};
}

Vec3 Rigidbody::position() const { return transform().position(); }
Quat Rigidbody::rotation() const { return transform().rotation(); }
Vec3 Rigidbody::worldCenterOfMass() const { return position() + rotation() * centerOfMass; }

// Turning at (0, 0, 2) rad/s, a point 3 m along x from the centre of mass gains 6 m/s along y.
Vec3 Rigidbody::GetPointVelocity(Vec3 worldPoint) const {
    return velocity_ + Vec3::Cross(angularVelocity_, worldPoint - worldCenterOfMass());
}

void Rigidbody::AddForce(Vec3 f, ForceMode mode) {
    if (isKinematic_) return;
    // Mass is divided out now, so a later SetMass does not change what was already added. A force
    // of 10 on mass 2 adds 5 to the rate, which is 0.1 m/s over a 0.02 s step.
    float m = std::max(mass_, kMinMass);
    switch (mode) {
        case ForceMode::Force:
            linearRate_ += f / m;
            break;
        case ForceMode::Acceleration:
            linearRate_ += f;
            break;
        case ForceMode::Impulse:
            linearNow_ += f / m;
            break;
        case ForceMode::VelocityChange:
            linearNow_ += f;
            break;
    }
}

void Rigidbody::AddRelativeForce(Vec3 f, ForceMode mode) { AddForce(rotation() * f, mode); }

// Unlike forces over mass, torques are stored undivided: the inverse inertia depends on the
// rotation, which Step reads when it applies them.
void Rigidbody::AddTorque(Vec3 t, ForceMode mode) {
    if (isKinematic_) return;
    switch (mode) {
        case ForceMode::Force:
            torqueRate_ += t;
            break;
        case ForceMode::Acceleration:
            angularRate_ += t;
            break;
        case ForceMode::Impulse:
            torqueNow_ += t;
            break;
        case ForceMode::VelocityChange:
            angularNow_ += t;
            break;
    }
}

void Rigidbody::AddForceAtPosition(Vec3 f, Vec3 p, ForceMode mode) {
    if (isKinematic_) return;
    AddForce(f, mode);
    AddTorque(Vec3::Cross(p - worldCenterOfMass(), f), mode);
}

Vec3 Rigidbody::InverseInertiaTimes(Vec3 w) const {
    Quat q = rotation();
    // The moments belong to the body's axes, so the vector is turned into that frame, divided per
    // axis and turned back.
    Vec3 local = Quat::Inverse(q) * w;
    local = {local.x / std::max(inertiaTensor_.x, kMinMass), local.y / std::max(inertiaTensor_.y, kMinMass),
             local.z / std::max(inertiaTensor_.z, kMinMass)};
    return q * local;
}

void Rigidbody::Awake() {
    SetMass(mass_);
    SetDrag(drag_);
    SetAngularDrag(angularDrag_);
    SetMaxAngularVelocity(maxAngularVelocity_);
    SetInertiaTensor(inertiaTensor_);
}

void Rigidbody::FixedUpdate() { Step(Time::fixedDeltaTime()); }

void Rigidbody::Step(float dt) {
    Transform& tr = transform();
    // Done before the kinematic test, so kinematic bodies move too; a dynamic body integrates on
    // from the new pose.
    if (movePosition_ || moveRotation_) {
        if (movePosition_ && moveRotation_)
            tr.SetPositionAndRotation(*movePosition_, *moveRotation_);
        else if (movePosition_)
            tr.SetPosition(*movePosition_);
        else
            tr.SetRotation(*moveRotation_);
        movePosition_.reset();
        moveRotation_.reset();
    }
    // With no time to integrate, a dynamic body keeps its added forces for the next step.
    if (isKinematic_ || dt <= 0) return;

    Vec3 g = useGravity ? Physics::gravity() : Vec3{};
    velocity_ += (g + linearRate_) * dt + linearNow_;
    velocity_ *= 1.0f / (1.0f + std::max(drag_, 0.0f) * dt);

    angularVelocity_ += (InverseInertiaTimes(torqueRate_) + angularRate_) * dt +
                        InverseInertiaTimes(torqueNow_) + angularNow_;
    angularVelocity_ *= 1.0f / (1.0f + std::max(angularDrag_, 0.0f) * dt);
    if (freezeRotation) angularVelocity_ = {};
    float w = angularVelocity_.Length();
    float maxW = std::max(maxAngularVelocity_, 0.0f);
    // maxW is never negative, so w is above zero in the division.
    if (w > maxW) {
        angularVelocity_ *= maxW / w;
        w = maxW;
    }
    ClearAdded();

    Quat q = tr.rotation();
    Vec3 com = tr.position() + q * centerOfMass;
    com += velocity_ * dt;
    if (w > 0) q = (Quat::AngleAxis(w * dt * kRad2Deg, angularVelocity_ / w) * q).Normalized();
    // The position is worked back from the moved centre of mass with the new rotation, so an
    // off-centre body turns about that centre and not about its origin.
    tr.SetPositionAndRotation(com - q * centerOfMass, q);
}

}  // namespace engine
