#pragma once
// An obstacle's trigger: its level decides whether the car crashes (not while invincible,
// paused or after the end) and offers the revive.
#include "gameplay/drive/targets/TargetHitTrigger.h"

namespace DriveGame {

class TargetHitLoseTrigger : public TargetHitTrigger {
    DG_COMPONENT("DriveGame.TargetHitLoseTrigger")
public:
    void Hit(Target* target) override;
};

}  // namespace DriveGame
