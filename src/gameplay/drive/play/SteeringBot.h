#pragma once
// A player stand-in for headless runs: each frame it writes the level's steering intent, as the
// player's drags do, so that the car drives into the next target on the road and around the
// obstacles. It knows what the level shows a player (the targets ahead and where the car is)
// and nothing of the beatmap itself.
#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"

namespace DriveGame {

class DriveLevel;
class Car;

class SteeringBot : public engine::Component {
    DG_COMPONENT("DriveGame.SteeringBot")
public:
    // Extra lateral room kept from an obstacle's band, units.
    static constexpr float OBSTACLE_MARGIN = 0.35f;
    // Obstacles this far ahead (in seconds of driving) are steered around.
    static constexpr float LOOK_AHEAD_TIME = 0.35f;

    void SetLevel(DriveLevel* l) { level = engine::Ref<DriveLevel>(l); }
    void Update() override;

    // The lateral offset the car should head for now.
    static float ChooseX(const DriveLevel& level, const Car& car);

private:
    engine::Ref<DriveLevel> level;
};

}  // namespace DriveGame
