/*
 * Eases an object through a list of points and orientations. Start sets the first targets, and
 * Update picks the next pair on arrival before it takes its step.
 */
#include "gameplay/prototype/Move1.h"

DG_REGISTER_COMPONENT(Move1)

using engine::Vec3;

void Move1::Start() {
    targetPos = points.empty() ? transform().position() : points[0];
    targetOr = orients.empty() ? Vec3() : orients[0];
    indexp = indexo = 0;
}

void Move1::Update() {
    if (points.empty()) return;
    currentPosiition = transform().position();
    const int n = static_cast<int>(points.size());
    // Compared with a squared length: an accuracy of 4 means within 2 units.
    if ((targetPos - currentPosiition).SqrLength() < accuracy) {
        // indexp stays at the last point, so later arrivals pick points[0] again and the route
        // does not restart.
        if (indexp + 1 == n) {
            targetPos = points[0];
        } else {
            targetPos = points[static_cast<size_t>(++indexp)];
        }
        // The orientation wraps with the points' count, as the points do.
        if (indexo + 1 == n) {
            if (!orients.empty()) targetOr = orients[0];
        } else {
            ++indexo;
            // With fewer orientations than points, the last target is kept until the wrap.
            if (indexo < static_cast<int>(orients.size())) targetOr = orients[static_cast<size_t>(indexo)];
        }
    }
    transform().SetPosition(Vec3::LerpUnclamped(currentPosiition, targetPos, STEP));
    transform().SetRotation(engine::Quat::Slerp(transform().rotation(), engine::Quat::Euler(targetOr), STEP));
}
