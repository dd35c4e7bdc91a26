/*
 * Places a level item on the road at a given track distance and deletes it once the car has left
 * it behind.
 */
#include "gameplay/drive/RailObject.h"

#include "engine/core/Object.h"
#include "gameplay/drive/DriveLevel.h"

DG_REGISTER_COMPONENT(DriveGame::RailObject)

namespace DriveGame {

void RailObject::BeginLevel() {
    LevelItem::BeginLevel();
    // Null under any other kind of level; the object then keeps its spawn pose and is not removed
    // by distance.
    driveLevel = engine::Ref<DriveLevel>(dynamic_cast<DriveLevel*>(GetLevel()));
}

void RailObject::UpdateLevel(float dt) {
    LevelItem::UpdateLevel(dt);
    // Exactly UNSPAWN_DISTANCE behind still stays.
    DriveLevel* l = driveLevel.Get();
    if (l && l->NeedUnspawn(z)) Delete();
}

DriveLevel* RailObject::GetDriveLevel() const { return driveLevel.Get(); }

void RailObject::Init(float distance) {
    z = distance;
    DriveLevel* l = driveLevel.Get();
    if (!l) return;
    engine::Vec3 p;
    engine::Quat r;
    if (l->GetTransform(distance, 0, p, r)) transform().SetLocalPositionAndRotation(p, r);
}

}  // namespace DriveGame
