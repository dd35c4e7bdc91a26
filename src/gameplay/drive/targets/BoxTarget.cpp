#include "gameplay/drive/targets/BoxTarget.h"

#include <algorithm>

DG_REGISTER_COMPONENT(DriveGame::BoxTarget)

using engine::Vec3;
using Music::HitResult;

namespace DriveGame {

HitResult BoxTarget::CheckHit(Vec3 lastPos, Vec3 curPos, float width, float length) {
    const Vec3 L = StretchPath(lastPos, curPos, length);
    const Vec3 C = curPos;
    const Vec3 p = position;
    if (p.z + length < L.z) return HitResult::Bad;  // the whole block lies behind the path
    if (C.z < p.z) return HitResult::None;          // not there yet
    const float z0 = std::max(p.z, L.z);
    const float z1 = std::min(p.z + length, C.z);
    if (z0 >= z1) return HitResult::None;  // also every path that does not advance along the road

    const float half = width * 0.5f;
    // -1 left of the block, 1 right of it, 0 overlapping.
    auto side = [&](float z) {
        const float x = L.x + (C.x - L.x) * (z - L.z) / (C.z - L.z);
        if (x + half <= p.x - half) return -1;
        if (x - half >= p.x + half) return 1;
        return 0;
    };
    const int s0 = side(z0);
    const int s1 = side(z1);
    if (s0 == 0 || s1 == 0 || s0 != s1) return HitResult::Good;
    return HitResult::None;
}

}  // namespace DriveGame
