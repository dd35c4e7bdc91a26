#pragma once
// Signed distances to the shapes the sprites are drawn from, in pixels: negative inside,
// positive outside, about 1 per pixel near the edge (so coverage is 0.5 - distance).
#include <vector>

#include "engine/core/Math.h"

namespace uiart {

struct Sdf {
    // A box centred at c with half sizes h and corner radius r.
    static float RoundedBox(engine::Vec2 p, engine::Vec2 c, engine::Vec2 h, float r);
    // The same with only the two upper corners rounded (y grows downwards).
    static float TopRoundedBox(engine::Vec2 p, engine::Vec2 c, engine::Vec2 h, float r);
    static float Circle(engine::Vec2 p, engine::Vec2 c, float r);
    // Unsigned distance to the segment from a to b; less a half width it is a round-capped stroke.
    static float Segment(engine::Vec2 p, engine::Vec2 a, engine::Vec2 b);
    // Unsigned distance to a circular arc of radius r about c, from the angle `from` through
    // `sweep` (radians, y down: growing angles turn clockwise on the picture), ends round.
    static float Arc(engine::Vec2 p, engine::Vec2 c, float r, float from, float sweep);
    // Any simple polygon, convex or not, its points in order.
    static float Polygon(engine::Vec2 p, const std::vector<engine::Vec2>& points);
    // A star of n points between the inner and outer radius, the first point straight up.
    static std::vector<engine::Vec2> Star(engine::Vec2 c, int n, float inner, float outer);
};

}  // namespace uiart
