#pragma once
// A checkpoint gate's trigger: its level pays the checkpoint coins.
#include "gameplay/drive/targets/TargetHitTrigger.h"

namespace DriveGame {

class Checkpoint : public TargetHitTrigger {
    DG_COMPONENT("DriveGame.Checkpoint")
public:
    void Hit(Target* target) override;
};

}  // namespace DriveGame
