#pragma once
// A rigid body of our own integrator. No collision detection: the game computes
// its hits from the road geometry itself.
//
// Each fixed step (FixedUpdate, Time::fixedDeltaTime; 0.02 s unless changed) a
// dynamic body, with dt the step:
//  1. reads its pose from its Transform (so code may move it between steps);
//  2. v += (gravity if useGravity + F / m + a) * dt + J / m + dv, from the
//     forces, accelerations, impulses and velocity changes added since the last
//     step (semi-implicit Euler: the new velocity moves the body);
//  3. v *= 1 / (1 + drag * dt): the damping form of the component engine our
//     game's numbers come from. For small drag * dt it is close to
//     exp(-drag * dt), it never reverses the velocity however large drag is, and
//     it does not depend on mass;
//  4. the same for the angular velocity with torques through the inverse
//     inertia (principal moments inertiaTensor in the body's frame; no gyroscopic
//     term) and angularDrag; then |w| is clamped to maxAngularVelocity;
//  5. moves its centre of mass by v * dt and turns about it by |w| * dt around w.
// Defaults: drag 0, angularDrag 0.05, maxAngularVelocity 7 rad/s, mass 1,
// inertiaTensor (1, 1, 1): the values a body in that engine starts with. The
// inertia has no colliders to come from, so it is a setting.
//
// Kinematic bodies ignore forces and gravity; they are moved by their Transform
// or by MovePosition / MoveRotation, which take effect at the next fixed step.
// Switching kinematic on or off zeroes both velocities and drops what was added
// and not yet applied, so a body made dynamic starts from rest.
//
// Velocities and forces are in world space; angular velocity in radians per
// second about its axis (left-handed, as every rotation in the engine).
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/ForceMode.h"

namespace engine {

class Rigidbody : public Component {
    DG_COMPONENT("Rigidbody")
public:
    // Lightest mass accepted: a zero or negative mass would divide by zero.
    static constexpr float kMinMass = 1e-7f;

    template <class V>
    void Fields(V& v) {
        v("mass", mass_);
        v("drag", drag_);
        v("angularDrag", angularDrag_);
        v("useGravity", useGravity);
        v("isKinematic", isKinematic_);
        v("centerOfMass", centerOfMass);
        v("inertiaTensor", inertiaTensor_);
        v("maxAngularVelocity", maxAngularVelocity_);
        v("freezeRotation", freezeRotation);
    }
    // Torques and the angular velocity leave the rotation alone (a body turned by its own code).
    bool freezeRotation = false;

    float mass() const { return mass_; }
    void SetMass(float m);
    float drag() const { return drag_; }
    void SetDrag(float d) { drag_ = d > 0 ? d : 0; }
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float d) { angularDrag_ = d > 0 ? d : 0; }
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void SetMaxAngularVelocity(float w) { maxAngularVelocity_ = w > 0 ? w : 0; }
    Vec3 inertiaTensor() const { return inertiaTensor_; }
    void SetInertiaTensor(Vec3 i);
    bool useGravity = true;
    // Local to the body.
    Vec3 centerOfMass{};

    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool k);

    Vec3 velocity() const { return velocity_; }
    void SetVelocity(Vec3 v) { velocity_ = v; }
    Vec3 angularVelocity() const { return angularVelocity_; }
    void SetAngularVelocity(Vec3 w) { angularVelocity_ = w; }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 worldCenterOfMass() const;
    // Velocity of a world point moving with the body.
    Vec3 GetPointVelocity(Vec3 worldPoint) const;

    // Ignored by kinematic bodies. Applied at the next fixed step.
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vec3 localForce, ForceMode mode = ForceMode::Force);
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    // The force, and the torque it makes about the centre of mass.
    void AddForceAtPosition(Vec3 force, Vec3 worldPosition, ForceMode mode = ForceMode::Force);

    void MovePosition(Vec3 p) { movePosition_ = p; }
    void MoveRotation(Quat q) { moveRotation_ = q; }

    // Values loaded from a file go through the same checks as the setters.
    void Awake() override;
    void FixedUpdate() override;

private:
    void Step(float dt);
    void ClearAdded();
    Vec3 InverseInertiaTimes(Vec3 worldVector) const;

    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool isKinematic_ = false;
    Vec3 inertiaTensor_{1, 1, 1};
    float maxAngularVelocity_ = 7;

    Vec3 velocity_{};
    Vec3 angularVelocity_{};
    // Added since the last step: per unit of time (forces over mass plus
    // accelerations), and at once (impulses over mass plus velocity changes).
    Vec3 linearRate_{}, linearNow_{};
    Vec3 torqueRate_{}, torqueNow_{};    // through the inverse inertia
    Vec3 angularRate_{}, angularNow_{};  // mass ignored
    std::optional<Vec3> movePosition_;
    std::optional<Quat> moveRotation_;
};

}  // namespace engine
