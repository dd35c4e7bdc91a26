/*
 * Registers the base trigger, whose own Hit does nothing.
 */
#include "gameplay/drive/targets/TargetHitTrigger.h"

DG_REGISTER_COMPONENT(DriveGame::TargetHitTrigger)
