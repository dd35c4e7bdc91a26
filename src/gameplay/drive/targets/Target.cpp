/*
 * Runs a road target from its spawn to its hit or its removal behind the car. BeginLevel finds the
 * drive level, whose distance UpdateLevel then compares with the target's position. Hit plays the
 * effects, runs the triggers and releases the linked targets from combo duty. The subclasses' hit
 * tests share StretchPath.
 */
#include "gameplay/drive/targets/Target.h"

#include <cmath>

#include "gameplay/drive/DriveLevel.h"
#include "gameplay/drive/targets/LightSourceReceiver.h"

DG_REGISTER_COMPONENT(DriveGame::Target)

using engine::Vec3;

namespace DriveGame {

// Must run before SetTransform and GetWorldPosition, which use the cached pointer unchecked.
void Target::Awake() { cachedTransform = &transform(); }

void Target::BeginLevel() {
    LevelItem::BeginLevel();
    enableCombo = true;
    // Null when the level is no DriveLevel; UpdateLevel then never deletes the target.
    driveLevel = engine::Ref<DriveLevel>(dynamic_cast<DriveLevel*>(GetLevel()));
}

void Target::UpdateLevel(float dt) {
    LevelItem::UpdateLevel(dt);
    DriveLevel* l = driveLevel.Get();
    if (l && position.z < l->GetCurrentDistance() - UNSPAWN_DISTANCE) Delete();
}

void Target::SetTransform(Vec3 localPosition, engine::Quat localRotation) {
    cachedTransform->SetLocalPositionAndRotation(localPosition, localRotation);
}

DriveLevel* Target::GetDriveLevel() const { return driveLevel.Get(); }

Vec3 Target::GetWorldPosition() const { return cachedTransform->localPosition(); }

void Target::AddLinkedTarget(Target* target) {
    // The list is made on the first link, so unlinked targets carry only a null pointer.
    if (!linkedTargets) linkedTargets = std::make_unique<std::vector<engine::Ref<Target>>>();
    linkedTargets->emplace_back(target);
}

std::vector<engine::Ref<Target>> Target::GetLinkedTargets() const {
    return linkedTargets ? *linkedTargets : std::vector<engine::Ref<Target>>{};
}

Music::HitResult Target::CheckHit(Vec3, Vec3, float, float) { return Music::HitResult::Bad; }

void Target::Hit() {
    if (hasHit) return;
    // Set before the triggers run, so a trigger that calls Hit again returns at once.
    hasHit = true;
    if (engine::Animator* a = animator.Get()) a->SetTrigger("Hit");
    if (hitLight.lightType != LightSource::LightType::NONE)
        if (LightSourceReceiver* lighting = LightSourceReceiver::Instance())
            lighting->AddLightSource(hitLight);
    if (Music::Level* l = GetLevel()) l->PlaySFX(hitSound);
    // Copied: a trigger may end the level, which may change what this target holds.
    const std::vector<engine::Ref<TargetHitTrigger>> triggers = hitTriggers;
    for (const auto& ref : triggers)
        if (TargetHitTrigger* t = ref.Get()) t->Hit(this);
    if (linkedTargets) {
        for (const auto& ref : *linkedTargets)
            if (Target* t = ref.Get()) t->enableCombo = false;
        linkedTargets.reset();
    }
}

Vec3 Target::StretchPath(Vec3 lastPos, Vec3 curPos, float length) {
    const Vec3 d = curPos - lastPos;
    // Height is left out of the length, as the hit tests use only x and z.
    const float f = std::sqrt(d.x * d.x + d.z * d.z);
    if (f >= length) return lastPos;
    // Too short a path to give a direction (the car stood still): back along the road.
    if (f < 1e-6f) return curPos - Vec3(0, 0, length);
    // Moving from z 10 to 10.5 with length 2 gives a factor of 4, so the path starts at 8.5.
    return curPos - d * (length / f);
}

}  // namespace DriveGame
