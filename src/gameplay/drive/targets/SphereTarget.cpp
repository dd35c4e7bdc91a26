#include "gameplay/drive/targets/SphereTarget.h"

#include <cmath>

DG_REGISTER_COMPONENT(DriveGame::SphereTarget)

using engine::Vec3;
using Music::HitResult;

namespace DriveGame {

HitResult SphereTarget::CheckHit(Vec3 lastPos, Vec3 curPos, float width, float length) {
    const Vec3 L = StretchPath(lastPos, curPos, length);
    const Vec3 C = curPos;
    const Vec3 p = position;
    const float r = radius;
    if (p.z + 2 * r < L.z) return HitResult::Bad;  // behind the path
    if (C.z < p.z) return HitResult::None;
    const Vec3 P(p.x, p.y, p.z + r);
    const float dx = C.x - L.x, dz = C.z - L.z;
    const float dd = dx * dx + dz * dz;
    // A path of no length (a car of no length that stood still) is the point C.
    const float t = dd > 0 ? ((P.x - L.x) * dx + (P.z - L.z) * dz) / dd : 1.0f;
    const float qx = L.x + dx * t, qz = L.z + dz * t;
    const float dist = std::sqrt((qx - P.x) * (qx - P.x) + (qz - P.z) * (qz - P.z));
    return dist < r + width * 0.5f ? HitResult::Good : HitResult::None;
}

}  // namespace DriveGame
