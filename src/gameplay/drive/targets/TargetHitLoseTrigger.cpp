/*
 * Hands the target that was hit to its level's revive check; without a target or level nothing
 * happens.
 */
#include "gameplay/drive/targets/TargetHitLoseTrigger.h"

#include "gameplay/drive/targets/Target.h"
#include "gameplay/music/Level.h"

DG_REGISTER_COMPONENT(DriveGame::TargetHitLoseTrigger)

namespace DriveGame {

void TargetHitLoseTrigger::Hit(Target* target) {
    if (Music::Level* l = target ? target->GetLevel() : nullptr) l->CheckRevive(target);
}

}  // namespace DriveGame
