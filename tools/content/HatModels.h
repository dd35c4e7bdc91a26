#pragma once
// The hats: their origin is the middle of the hat's underside, which sits on the car's
// hat anchor; they face +Z. Submeshes: 0 matte (cloth, plastic), 1 gold, 2 glow.
#include <vector>

#include "content/Model.h"

namespace Content {

class HatModels {
public:
    static std::vector<Model> All();
    static Model Cap();
    static Model Crown();
    static Model Cone();
};

}  // namespace Content
