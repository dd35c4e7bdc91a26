/*
 * Binds once, on Awake, to the rigid body at the top of its hierarchy, then adds carSpeed to that
 * body's point velocities.
 */
#include "gameplay/drive/car/CarSuspension.h"

DG_REGISTER_COMPONENT(DriveGame::CarSuspension)

namespace DriveGame {

void CarSuspension::Awake() {
    // The walk ends at the object without a parent, which may be this one.
    engine::Object* root = gameObject();
    while (root->parent()) root = root->parent();
    body = engine::Ref<engine::Rigidbody>(root->GetComponent<engine::Rigidbody>());
    if (engine::Rigidbody* b = body.Get()) b->centerOfMass = CENTER_OF_MASS;
}

engine::Vec3 CarSuspension::GetPointVelocity(engine::Vec3 worldPosition) const {
    const engine::Vec3 forward = engine::Vec3::Forward() * carSpeed;
    const engine::Rigidbody* b = body.Get();
    return b ? b->GetPointVelocity(worldPosition) + forward : forward;
}

}  // namespace DriveGame
