#pragma once
// A decoration placed at a track distance along the road (rings the car drives through,
// smoke columns). The driving level spawns it as an item and gives it its distance; it
// removes itself once the car is more than UNSPAWN_DISTANCE past it.
#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"
#include "gameplay/music/LevelItem.h"

namespace DriveGame {

class DriveLevel;

class RailObject : public Music::LevelItem {
    DG_COMPONENT("DriveGame.RailObject")
public:
    static constexpr float UNSPAWN_DISTANCE = 50;

    template <class V>
    void Fields(V& v) {
        LevelItem::Fields(v);
        v("z", z);
        v("driveLevel", driveLevel);
    }

    void BeginLevel() override;
    void UpdateLevel(float dt) override;
    // Stores the distance and stands the object on the road there: the level spawns it at
    // (0, 0, distance), which is on the road only while the road runs straight from the
    // origin. Where no laid road piece holds the distance it stays where it was spawned.
    virtual void Init(float distance);
    float GetZ() const { return z; }
    DriveLevel* GetDriveLevel() const;

protected:
    float z = 0;
    engine::Ref<DriveLevel> driveLevel;
};

}  // namespace DriveGame
