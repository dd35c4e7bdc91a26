#pragma once
// A prototype waypoint follower: each frame it moves 1 % of the way to its target point and
// turns 1 % of the way to the target orientation (a step per frame, not per second). Within
// accuracy (a squared distance) of the target it takes the next point and orientation; after
// the last it heads back to the first and rests there.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

class Move1 : public engine::Component {
    DG_COMPONENT("Move1")
public:
    static constexpr float STEP = 0.01f;

    std::vector<engine::Vec3> points;
    std::vector<engine::Vec3> orients;  // Euler angles in degrees, one per point
    float accuracy = 0;
    engine::Vec3 currentPosiition;
    engine::Vec3 targetPos;
    engine::Vec3 targetOr;
    int indexp = 0;
    int indexo = 0;

    template <class V>
    void Fields(V& v) {
        v("points", points);
        v("orients", orients);
        v("accuracy", accuracy);
    }

    void Start() override;
    void Update() override;
};
