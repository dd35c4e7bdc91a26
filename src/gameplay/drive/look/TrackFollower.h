#pragma once
// Keeps its object at the driving level's current track distance: each frame its local Z
// becomes run speed x song time, its local X and Y stay (scenery that travels with the car).
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "gameplay/music/LevelItem.h"

namespace DriveGame {

class DriveLevel;

class TrackFollower : public Music::LevelItem {
    DG_COMPONENT("DriveGame.TrackFollower")
public:
    template <class V>
    void Fields(V& v) {
        LevelItem::Fields(v);
    }

    void Awake() override;
    void BeginLevel() override;
    void UpdateLevel(float dt) override;

private:
    engine::Transform* cachedTransform = nullptr;  // this object's own, which lives as long as it
    engine::Ref<DriveLevel> driveLevel;
};

}  // namespace DriveGame
