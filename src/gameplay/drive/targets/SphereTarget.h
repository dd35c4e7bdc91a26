#pragma once
// A round target. Its position is the sphere's nearest point along the road; the centre
// lies radius further on. Hit when the line of the frame's path passes the centre closer
// than radius + half the car's width.
#include "gameplay/drive/targets/Target.h"

namespace DriveGame {

class SphereTarget : public Target {
    DG_COMPONENT("DriveGame.SphereTarget")
public:
    float radius = 0.5f;

    template <class V>
    void Fields(V& v) {
        Target::Fields(v);
        v("radius", radius);
    }

    Music::HitResult CheckHit(engine::Vec3 lastPos, engine::Vec3 curPos, float width, float length) override;
};

}  // namespace DriveGame
