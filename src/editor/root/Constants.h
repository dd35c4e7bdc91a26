#pragma once

namespace LevelEditor {

struct Constants {
    // Display units per second of music on the setup strip and the compose timeline.
    static constexpr double TRACK_DISTANCE_SCALE = 100.0;
};

}  // namespace LevelEditor
