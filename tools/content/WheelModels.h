#pragma once
// The wheels: centred on their axle, which runs along X, with the face of the rim at
// +X (a right-hand wheel; the car turns left-hand ones about Y). All share the cars'
// radius and width so that any wheel fits any car. Submeshes: 0 rubber, 1 chrome, 2 trim.
#include <vector>

#include "content/Model.h"

namespace Content {

class WheelModels {
public:
    static constexpr float RADIUS = 0.4f;
    static constexpr float WIDTH = 0.3f;
    static std::vector<Model> All();
    static Model Sport();
    static Model Offroad();
    static Model Classic();
};

}  // namespace Content
