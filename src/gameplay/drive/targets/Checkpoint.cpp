/*
 * Passes the hit of a target on to that target's level as a checkpoint; without a target or level
 * nothing happens.
 */
#include "gameplay/drive/targets/Checkpoint.h"

#include "gameplay/drive/targets/Target.h"
#include "gameplay/music/Level.h"

DG_REGISTER_COMPONENT(DriveGame::Checkpoint)

namespace DriveGame {

void Checkpoint::Hit(Target* target) {
    if (Music::Level* l = target ? target->GetLevel() : nullptr) l->HitCheckpoint();
}

}  // namespace DriveGame
