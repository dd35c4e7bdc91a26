#pragma once
// Meshes of the car's effects ("explode", "spark", "respawn", "invincible"), centred on
// the car's origin. One glowing (unlit) submesh each; the effect's template animates it.
#include <vector>

#include "content/Model.h"

namespace Content {

class EffectModels {
public:
    static std::vector<Model> All();
    static Model Explode();
    static Model Spark();
    static Model Respawn();
    static Model Invincible();
};

}  // namespace Content
