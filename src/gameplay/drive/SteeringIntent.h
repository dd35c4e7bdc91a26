#pragma once
// What the driver asks of the car, whoever drives: the player's drags (DriveLevel turns them
// into it) or the play-level bot, which writes it directly. The level hands it to the car each
// frame; while it is held the car steers toward targetX at its own speed, and let go the car
// keeps the x it has.
namespace DriveGame {

struct SteeringIntent {
    bool held = false;
    float targetX = 0;  // track space: units from the road's centre line, positive to the right
};

}  // namespace DriveGame
