#pragma once
// A rigid-body suspension for a car driven by physics. No level drives its car that way
// (the driving level places the car on the road itself), so it only prepares the body
// and answers point velocities; its fixed step has nothing to do.
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"

namespace DriveGame {

class CarSuspension : public engine::Component {
    DG_COMPONENT("DriveGame.CarSuspension")
public:
    static constexpr engine::Vec3 CENTER_OF_MASS{0, -0.4f, 0};

    float mass = 1;
    float wheelRadius = 0.5f;
    float suspensionRange = 0.1f;
    float frictionSmoothing = 1;
    float carSpeed = 0;  // the car's forward speed, added to every point's velocity

    template <class V>
    void Fields(V& v) {
        v("mass", mass);
        v("wheelRadius", wheelRadius);
        v("suspensionRange", suspensionRange);
        v("frictionSmoothing", frictionSmoothing);
        v("carSpeed", carSpeed);
    }

    // Finds the rigid body on the root of its hierarchy and lowers its centre of mass.
    void Awake() override;
    // The body's velocity at a world point plus the car's forward speed along world
    // forward; just the latter without a body.
    engine::Vec3 GetPointVelocity(engine::Vec3 worldPosition) const;
    engine::Rigidbody* GetBody() const { return body.Get(); }

private:
    engine::Ref<engine::Rigidbody> body;
};

}  // namespace DriveGame
