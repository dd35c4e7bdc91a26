/*
 * Answers each query with the one before it: the containment test needs the local point, which is
 * the world point brought into the rectangle's space. The world point is where a line along z
 * through the screen point meets the rectangle's plane.
 */
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vec2 screen,
                                                              Vec3& world) {
    const Transform& t = rect.transform();
    Vec3 origin{screen.x, screen.y, 0};
    Vec3 dir{0, 0, 1};
    Vec3 p0 = t.position();
    Vec3 n = t.rotation() * Vec3::Forward();
    float denom = Vec3::Dot(dir, n);
    // The line runs almost parallel to the plane, so the division below would blow up. The output
    // argument is left unwritten in this case.
    if (std::fabs(denom) < 1e-6f) return false;
    // For an unrotated rectangle at z = 5 this gives d = 5. A negative d is accepted as well, so a
    // plane at z below 0 is still hit.
    float d = Vec3::Dot(p0 - origin, n) / denom;
    world = origin + dir * d;
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screen,
                                                              Vec2& local) {
    Vec3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screen, world)) return false;
    Vec3 l = rect.transform().InverseTransformPoint(world);
    local = {l.x, l.y};
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screen) {
    Vec2 local;
    // The order matters: local is filled in only when the conversion succeeds.
    return ScreenPointToLocalPointInRectangle(rect, screen, local) && rect.rect().Contains(local);
}

}  // namespace engine
