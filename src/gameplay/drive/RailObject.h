#pragma once
// A decoration placed at a track distance along the road (rings the car drives through,
// smoke columns). The driving level spawns it as an item and gives it its distance; it
// removes itself once the car is UNSPAWN_DISTANCE past it.
#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"
#include "gameplay/music/LevelItem.h"

namespace DriveGame {

class DriveLevel;

class RailObject : public Music::LevelItem {
    DG_COMPONENT("DriveGame.RailObject")
public:
    static constexpr float UNSPAWN_DISTANCE = 50;

    void BeginLevel() override;
    void UpdateLevel(float dt) override;
    virtual void Init(float distance) { z = distance; }
    float GetZ() const { return z; }

protected:
    float z = 0;
    engine::Ref<DriveLevel> driveLevel;
};

}  // namespace DriveGame
