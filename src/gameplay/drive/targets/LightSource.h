#pragma once
// A short light handed by a hit target to the level's lighting: the lighting adds it
// for `duration` seconds of real time from `startTime`, fading in and out.
#include <cstdint>

#include "engine/core/Fields.h"
#include "engine/core/Math.h"

namespace DriveGame {

struct LightSource {
    enum class LightType : int32_t { NONE = -1, AMBIENT = 0 };

    engine::Color color = engine::Color::White();
    float intensity = 1;
    LightType lightType = LightType::NONE;
    float duration = 0;
    float fadeInTime = 0;
    float fadeOutTime = 0;
    float startTime = 0;  // set by the lighting when it takes the light

    template <class V>
    void Fields(V& v) {
        v("color", color);
        v("intensity", intensity);
        v("lightType", lightType);
        v("duration", duration);
        v("fadeInTime", fadeInTime);
        v("fadeOutTime", fadeOutTime);
        v("startTime", startTime);
    }
};

}  // namespace DriveGame
