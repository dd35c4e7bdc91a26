#pragma once
// A line across the whole road (checkpoint gates): hit as soon as the car reaches it,
// missed when it already lies behind the start of the frame's path.
#include "gameplay/drive/targets/Target.h"

namespace DriveGame {

class MarkerTarget : public Target {
    DG_COMPONENT("DriveGame.MarkerTarget")
public:
    template <class V>
    void Fields(V& v) {
        Target::Fields(v);
    }

    Music::HitResult CheckHit(engine::Vec3 lastPos, engine::Vec3 curPos, float width, float length) override;
};

}  // namespace DriveGame
