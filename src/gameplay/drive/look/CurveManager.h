#pragma once
// The world bend: every world shader pushes a vertex sideways and up by its depth in view
// space raised to "_CurvePower", times "_CurveMultiplier" (x, y). This level item sways
// the two factors between their bounds in time with the beat.
//
// The bend is a global shader value, so it would outlive the level and bend whatever is
// drawn next (menus, the garage): it is cleared when the manager goes.
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "gameplay/music/LevelItem.h"

namespace DriveGame {

class CurveManager : public Music::LevelItem {
    DG_COMPONENT("DriveGame.CurveManager")
public:
    static constexpr const char* CURVE_POWER = "_CurvePower";
    static constexpr const char* CURVE_MULTIPLIER = "_CurveMultiplier";

    float curvePower = 2;
    float beatMultiplier = 1;
    float curveXFreq = 1;
    float curveXMin = -0.0005f;
    float curveXMax = 0.0005f;
    float curveYFreq = 1;
    float curveYMin = -0.0002f;
    float curveYMax = 0.0002f;
    float curveX = 0;
    float curveY = 0;
    engine::Vec4 curveMultiplier;

    template <class V>
    void Fields(V& v) {
        LevelItem::Fields(v);
        v("curvePower", curvePower);
        v("beatMultiplier", beatMultiplier);
        v("curveXFreq", curveXFreq);
        v("curveXMin", curveXMin);
        v("curveXMax", curveXMax);
        v("curveYFreq", curveYFreq);
        v("curveYMin", curveYMin);
        v("curveYMax", curveYMax);
    }

    void Awake() override;
    void OnDestroy() override;
    void UpdateLevel(float dt) override;

    // What the shaders do to a point at view depth offset.z, for a camera that must match.
    void ModifyCameraOffset(engine::Vec3& offset) const;

    // min + (max - min)(0.5 + 0.5 sin(2 pi phase)), phase a fraction of a cycle.
    static float Sway(float min, float max, double phase);
};

}  // namespace DriveGame
