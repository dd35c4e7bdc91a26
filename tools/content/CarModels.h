#pragma once
// The cars. Each stands on the ground at its origin, faces +Z, and has no wheels of its
// own: the wheels are separate models placed at the anchors its info lists (front
// wheels first; left wheels are the right-hand model turned 180 degrees about Y).
// Submeshes: 0 paint (tinted by the garage), 1 trim, 2 chrome, 3 glass, 4 lights.
#include <vector>

#include "content/Model.h"

namespace Content {

class CarModels {
public:
    static constexpr float WHEEL_RADIUS = 0.4f;
    static std::vector<Model> All();
    static Model Coupe();
    static Model Buggy();
    static Model Retro();
};

}  // namespace Content
