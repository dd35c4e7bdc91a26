#pragma once
// Anything on the road the car can drive into: the blocks of point notes, the blocks on
// and between a hold line's notes, obstacles and checkpoint gates. The subclasses differ
// only in the shape of their hit test; what a hit means is composed from the hit
// triggers on the target's template (pay checkpoint coins, crash the car, nothing).
//
// Hit tests work in track space (x lateral, z along the road). lastPos is the car's
// position in the previous frame, curPos its position now, width the car's width and
// length the depth the car sweeps at the least (its length, at most 2). A frame's path
// shorter than that is stretched back to it first (StretchPath), so a slow frame still
// covers a block lying just behind the car.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "gameplay/drive/targets/LightSource.h"
#include "gameplay/drive/targets/TargetHitTrigger.h"
#include "gameplay/music/HitObject.h"
#include "gameplay/music/HitResult.h"
#include "gameplay/music/LevelItem.h"

namespace DriveGame {

class DriveLevel;

class Target : public Music::LevelItem {
    DG_COMPONENT("DriveGame.Target")
public:
    // Unspawned once this far behind the car.
    static constexpr float UNSPAWN_DISTANCE = 50;

    // Settings.
    int score = 0;  // points of a hit; 0 for targets that are never recorded
    engine::Ref<engine::Animator> animator;
    std::string hitSound = "hit";
    std::vector<engine::Ref<TargetHitTrigger>> hitTriggers;
    LightSource hitLight;

    template <class V>
    void Fields(V& v) {
        v("score", score);
        v("animator", animator);
        v("hitSound", hitSound);
        v("hitTriggers", hitTriggers);
        v("hitLight", hitLight);
    }

    void Awake() override;
    void BeginLevel() override;
    // Deletes the target once it lies more than UNSPAWN_DISTANCE behind the car.
    void UpdateLevel(float dt) override;

    // Track-space position (lateral offset, 0, distance).
    void Init(engine::Vec3 trackPosition) { position = trackPosition; }
    // Local pose on the road.
    void SetTransform(engine::Vec3 localPosition, engine::Quat localRotation);
    engine::Vec3 GetPosition() const { return position; }
    engine::Vec3 GetWorldPosition() const;

    // The note this target shows (none for ticks and gates); a note of the level's
    // beatmap, which outlives the target.
    void SetHitObject(Music::HitObject* note) { hitObject = note; }
    Music::HitObject* GetHitObject() const { return hitObject; }
    void SetEnableCombo(bool value) { enableCombo = value; }
    bool IsEnableCombo() const { return enableCombo; }
    bool HasHit() const { return hasHit; }
    void AddLinkedTarget(Target* target);
    // The linked targets; empty before the first link and after a hit.
    std::vector<engine::Ref<Target>> GetLinkedTargets() const;

    // The base shape: always Bad, so a plain target is resolved as missed at its first test.
    virtual Music::HitResult CheckHit(engine::Vec3 lastPos, engine::Vec3 curPos, float width, float length);

    // The first call only: the "Hit" animation, the hit light, the hit sound, the hit
    // triggers in order, and the linked targets' combo flags cleared (missing a note
    // played at the same moment as a hit one neither breaks the combo nor shows).
    void Hit();

    // lastPos moved back along the path so that the path's horizontal length (x and z) is
    // at least length. A car that did not move at all gets a path straight back along
    // the road.
    static engine::Vec3 StretchPath(engine::Vec3 lastPos, engine::Vec3 curPos, float length);

    DriveLevel* GetDriveLevel() const;

protected:
    Music::HitObject* hitObject = nullptr;
    bool hasHit = false;
    engine::Transform* cachedTransform = nullptr;
    engine::Ref<DriveLevel> driveLevel;
    engine::Vec3 position;
    std::unique_ptr<std::vector<engine::Ref<Target>>> linkedTargets;
    bool enableCombo = true;
};

}  // namespace DriveGame
