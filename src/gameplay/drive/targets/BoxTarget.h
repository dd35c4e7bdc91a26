#pragma once
// A lane-wide block: as deep as the swept length and, laterally, as wide as the car. Hit
// when the car's band overlaps the block's band anywhere along the part of the frame's
// path that lies beside the block, including a car that crossed it from one side to the
// other between two frames. Bands that only touch do not overlap.
#include "gameplay/drive/targets/Target.h"

namespace DriveGame {

class BoxTarget : public Target {
    DG_COMPONENT("DriveGame.BoxTarget")
public:
    template <class V>
    void Fields(V& v) {
        Target::Fields(v);
    }

    Music::HitResult CheckHit(engine::Vec3 lastPos, engine::Vec3 curPos, float width, float length) override;
};

}  // namespace DriveGame
