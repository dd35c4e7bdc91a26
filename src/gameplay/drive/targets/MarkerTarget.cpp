/*
 * Tests the gate by z alone, so neither lateral offset nor width can make the car miss it.
 */
#include "gameplay/drive/targets/MarkerTarget.h"

DG_REGISTER_COMPONENT(DriveGame::MarkerTarget)

using engine::Vec3;
using Music::HitResult;

namespace DriveGame {

HitResult MarkerTarget::CheckHit(Vec3 lastPos, Vec3 curPos, float width, float length) {
    const Vec3 L = StretchPath(lastPos, curPos, length);
    // Both ends count as hits: a path from z 8 to 10 hits gates at 8 and at 10.
    if (position.z < L.z) return HitResult::Bad;
    if (curPos.z >= position.z) return HitResult::Good;
    return HitResult::None;
}

}  // namespace DriveGame
