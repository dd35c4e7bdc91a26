#include "gameplay/drive/RailObject.h"

#include "gameplay/drive/DriveLevel.h"

DG_REGISTER_COMPONENT(DriveGame::RailObject)

namespace DriveGame {

void RailObject::BeginLevel() {
    LevelItem::BeginLevel();
    driveLevel = engine::Ref<DriveLevel>(dynamic_cast<DriveLevel*>(GetLevel()));
}

void RailObject::UpdateLevel(float dt) {
    LevelItem::UpdateLevel(dt);
    DriveLevel* l = driveLevel.Get();
    if (l && z < l->GetCurrentDistance() - UNSPAWN_DISTANCE) Delete();
}

}  // namespace DriveGame
