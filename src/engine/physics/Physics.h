#pragma once
// World settings of the rigid-body integrator (see Rigidbody.h).
#include "engine/core/Math.h"

namespace engine {

class Physics {
public:
    // Standard gravity, 9.81 m/s^2 straight down: the car's crash velocities and
    // curves were tuned with it.
    static constexpr Vec3 kDefaultGravity{0, -9.81f, 0};

    static Vec3 gravity() { return gravity_; }
    static void SetGravity(Vec3 g) { gravity_ = g; }

private:
    static inline Vec3 gravity_ = kDefaultGravity;
};

}  // namespace engine
