/*
 * Steers a car between lanes: Update passes a tap to FindDestination, which sets the target X and
 * the lean direction, and Step eases position and rotation toward them.
 */
#include "gameplay/prototype/Car.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/input/Input.h"

DG_REGISTER_COMPONENT(Car)

using engine::Vec3;

void Car::FindDestination(engine::Vec2 screenPoint) {
    if (screenPoint.x > static_cast<float>(engine::Input::screenWidth()) / 2) {
        if (destination != LANE) {
            destination += LANE;
            direction = 1;
        }
    } else if (destination != -LANE) {
        destination -= LANE;
        direction = -1;
    }
}

void Car::Update() {
    if (engine::Input::GetMouseButtonDown(0)) FindDestination(engine::Input::mousePosition());
    Step(engine::Time::deltaTime(), static_cast<float>(engine::Time::realtimeSinceStartup()));
}

void Car::Step(float dt, float realTime) {
    engine::Transform& t = transform();
    Vec3 p = t.position();
    p = Vec3::LerpUnclamped(p, {destination, p.y, p.z}, turnspeed);
    // mod is the absolute value; within 0.15 of the lane the lean ends and the Slerp below levels
    // the car.
    if (mod(mod(p.x) - mod(destination)) < 0.15f) direction = 0;
    t.SetPosition(p);
    t.SetRotation(
        engine::Quat::Slerp(t.rotation(), engine::Quat::Euler(0, 15 * direction, 30 * direction), turnspeed));
    // dt is the blend weight, so the height only drifts toward the sine: at 0.02 it closes 2 % of
    // the gap.
    const Vec3 bob{p.x, 1 + 0.5f * std::sin(5 * realTime), p.z};
    t.SetPosition(Vec3::Lerp(p, bob, dt));
}
