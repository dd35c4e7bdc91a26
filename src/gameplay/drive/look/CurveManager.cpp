/*
 * Publishes the bend's power once in Awake and its two sway factors on level updates, then zeroes
 * the factors in OnDestroy. ModifyCameraOffset applies the same factors to a camera offset, so it
 * reflects the latest UpdateLevel.
 */
#include "gameplay/drive/look/CurveManager.h"

#include <cmath>

#include "engine/render/RenderSystem.h"
#include "gameplay/music/Level.h"

DG_REGISTER_COMPONENT(DriveGame::CurveManager)

namespace DriveGame {

namespace {
engine::ShaderProperties* Globals() {
    engine::RenderSystem* rs = engine::RenderSystem::Get();
    return rs ? &rs->renderer().Globals() : nullptr;
}
}  // namespace

void CurveManager::Awake() {
    if (engine::ShaderProperties* g = Globals()) g->SetFloat(CURVE_POWER, curvePower);
}

void CurveManager::OnDestroy() {
    if (engine::ShaderProperties* g = Globals()) g->SetVector(CURVE_MULTIPLIER, engine::Vec4());
}

float CurveManager::Sway(float min, float max, double phase) {
    // Bounds -0.0005 and 0.0005 give 0 at phase 0, the maximum at 0.25 and the minimum at 0.75.
    const double s = std::sin(2.0 * engine::kPi * phase);
    return static_cast<float>(min + (max - min) * (0.5 + 0.5 * s));
}

void CurveManager::UpdateLevel(float dt) {
    LevelItem::UpdateLevel(dt);
    Music::Level* l = GetLevel();
    if (!l) return;
    curveX = Sway(curveXMin, curveXMax, l->GetBeatNormalizedTime(beatMultiplier * curveXFreq));
    curveY = Sway(curveYMin, curveYMax, l->GetBeatNormalizedTime(beatMultiplier * curveYFreq));
    curveMultiplier = {curveX, curveY, 0, 0};
    if (engine::ShaderProperties* g = Globals()) g->SetVector(CURVE_MULTIPLIER, curveMultiplier);
}

void CurveManager::ModifyCameraOffset(engine::Vec3& offset) const {
    // At depth 10 with power 2, k is 100, so a curveX of 0.0005 shifts x by 0.05.
    const float k = std::pow(offset.z, curvePower);
    offset.x += k * curveX;
    offset.y += k * curveY;
}

}  // namespace DriveGame
