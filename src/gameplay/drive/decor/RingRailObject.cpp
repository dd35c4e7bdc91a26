/*
 * Recolours its renderers just on frames where the cycle reports a colour to show, after the base
 * class has done its own step.
 */
#include "gameplay/drive/decor/RingRailObject.h"

#include "gameplay/drive/DriveLevel.h"

DG_REGISTER_COMPONENT(DriveGame::RingRailObject)

namespace DriveGame {

void RingRailObject::BeginLevel() {
    AnimatedRailObject::BeginLevel();
    // False without a level or colours, which leaves the materials untouched.
    if (cycle.Begin(driveLevel.Get())) UpdateColor();
}

void RingRailObject::UpdateLevel(float dt) {
    AnimatedRailObject::UpdateLevel(dt);
    if (cycle.Update(driveLevel.Get(), dt)) UpdateColor();
}

void RingRailObject::UpdateColor() {
    cycle.ApplyTo(renderers, colorPropertyName);
}

}  // namespace DriveGame
