#pragma once
// What a target's hit means, as a component on the target's template. This base does
// nothing; Checkpoint pays coins and TargetHitLoseTrigger crashes the car.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace DriveGame {

class Target;

class TargetHitTrigger : public engine::Component {
    DG_COMPONENT("DriveGame.TargetHitTrigger")
public:
    virtual void Hit(Target* target) {}
};

}  // namespace DriveGame
