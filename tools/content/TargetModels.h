#pragma once
// The targets on the road. Origin: the point on the road surface the target stands on;
// the car comes from -Z. Submeshes: 0 shell (lit), 1 glow (unlit).
// The checkpoint gate spans a road GATE_WIDTH wide; its template scales it to the
// level's road width.
#include <vector>

#include "content/Model.h"

namespace Content {

class TargetModels {
public:
    static constexpr float GATE_WIDTH = 12.0f;
    static std::vector<Model> All();
    static Model BlockSmall();
    static Model BlockBig();
    static Model LineNode();
    static Model Tick();
    static Model Obstacle();
    static Model Checkpoint();
};

}  // namespace Content
