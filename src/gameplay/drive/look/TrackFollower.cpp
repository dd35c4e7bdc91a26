/*
 * Copies the level's current distance into the object's local Z, through the transform cached in
 * Awake and the level handle taken in BeginLevel.
 */
#include "gameplay/drive/look/TrackFollower.h"

#include "gameplay/drive/DriveLevel.h"

DG_REGISTER_COMPONENT(DriveGame::TrackFollower)

namespace DriveGame {

void TrackFollower::Awake() { cachedTransform = &transform(); }

void TrackFollower::BeginLevel() {
    LevelItem::BeginLevel();
    // Any other kind of level casts to null, and UpdateLevel then leaves the object in place.
    driveLevel = engine::Ref<DriveLevel>(dynamic_cast<DriveLevel*>(GetLevel()));
}

void TrackFollower::UpdateLevel(float dt) {
    LevelItem::UpdateLevel(dt);
    DriveLevel* l = driveLevel.Get();
    if (!l || !cachedTransform) return;
    engine::Vec3 p = cachedTransform->localPosition();
    p.z = l->GetCurrentDistance();
    cachedTransform->SetLocalPosition(p);
}

}  // namespace DriveGame
