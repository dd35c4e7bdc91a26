#pragma once
// The ambient lighting of a level as authored: the environment cube map that surfaces
// reflect, and nine spherical-harmonic coefficients of the ambient light in the order
// L0,0; L1,-1; L1,0; L1,1; L2,-2; L2,-1; L2,0; L2,1; L2,2. A JSON asset under
// assets/Resources:
//   {"environmentMap": {"asset": "DriveGame/Lighting/NightCitySky"},
//    "shCoeffs": [[r, g, b], ... nine of them], "exposure": 1, "offset": 0, "gamma": 2.2,
//    "whiteLerp": 0}
// exposure, offset, gamma and whiteLerp come with the authored data; the game does not use
// them. The coefficients are baked from the sky by tools/bake-sh, and the build checks them.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "engine/render/Texture.h"

namespace DriveGame {

class PBRData : public engine::Asset {
public:
    static constexpr size_t SH_COEFF_COUNT = 9;

    std::shared_ptr<engine::Texture> environmentMap;
    std::vector<engine::Vec3> shCoeffs;
    float exposure = 1;
    float offset = 0;
    float gamma = 1;
    float whiteLerp = 0;

    template <class V>
    void Fields(V& v) {
        v("environmentMap", environmentMap);
        v("shCoeffs", shCoeffs);
        v("exposure", exposure);
        v("offset", offset);
        v("gamma", gamma);
        v("whiteLerp", whiteLerp);
    }

    // Null, logged, for a missing or malformed file, an environment map that is not a cube
    // map, or a coefficient count other than nine.
    static std::shared_ptr<PBRData> LoadResource(const std::string& path);
};

}  // namespace DriveGame
