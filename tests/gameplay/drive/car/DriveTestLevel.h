#pragma once
// A driving level that a test places on its song clock directly, with no beatmap and no
// road, for the items that ask it for the current distance, the road's width or the run
// speed.
#include "gameplay/drive/DriveLevel.h"

namespace drivetest {

class DriveTestLevel : public DriveGame::DriveLevel {
    DG_COMPONENT("Test.DriveTestLevel")
public:
    // The car is at distance time x runSpeed.
    void SetTrackTime(double t) { currentTrackTime = t; }
};

}  // namespace drivetest
