/*
 * Stateless geometry in which simple distances build the harder ones: a rounded box is a smaller
 * sharp box grown by its radius, an arc is a circle cut off at two ends, and Star lists its
 * corners in the order Polygon walks them.
 */
#include "Sdf.h"

#include <algorithm>
#include <cmath>

namespace uiart {

using engine::Vec2;

namespace {
float Length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
}  // namespace

float Sdf::RoundedBox(Vec2 p, Vec2 c, Vec2 h, float r) {
    Vec2 q{std::fabs(p.x - c.x) - (h.x - r), std::fabs(p.y - c.y) - (h.y - r)};
    Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    // The first term counts outside the inner box, the second is the negative depth within it. r
    // must not exceed either half size; half sizes 21 and 38 with r 21 give a stadium.
    return Length(outside) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

float Sdf::TopRoundedBox(Vec2 p, Vec2 c, Vec2 h, float r) {
    return RoundedBox(p, c, h, p.y < c.y ? r : 0.0f);
}

float Sdf::Circle(Vec2 p, Vec2 c, float r) { return Length({p.x - c.x, p.y - c.y}) - r; }

float Sdf::Segment(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 e{b.x - a.x, b.y - a.y};
    Vec2 w{p.x - a.x, p.y - a.y};
    const float len2 = Dot(e, e);
    // A segment of no length counts as the point a.
    const float t = len2 > 0 ? std::clamp(Dot(w, e) / len2, 0.0f, 1.0f) : 0.0f;
    return Length({w.x - e.x * t, w.y - e.y * t});
}

float Sdf::Arc(Vec2 p, Vec2 c, float r, float from, float sweep) {
    const float twoPi = 6.28318530718f;
    Vec2 d{p.x - c.x, p.y - c.y};
    float along = std::fmod(std::atan2(d.y, d.x) - from, twoPi);
    // fmod keeps the sign: from 200 degrees, a point at -150 leaves -350, which becomes 10.
    if (along < 0) along += twoPi;
    if (along <= sweep) return std::fabs(Length(d) - r);
    Vec2 a{c.x + r * std::cos(from), c.y + r * std::sin(from)};
    Vec2 b{c.x + r * std::cos(from + sweep), c.y + r * std::sin(from + sweep)};
    return std::min(Length({p.x - a.x, p.y - a.y}), Length({p.x - b.x, p.y - b.y}));
}

float Sdf::Polygon(Vec2 p, const std::vector<Vec2>& v) {
    // Distance to the nearest edge; inside by the crossing rule.
    float d = Dot({p.x - v[0].x, p.y - v[0].y}, {p.x - v[0].x, p.y - v[0].y});
    bool inside = false;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        Vec2 e{v[j].x - v[i].x, v[j].y - v[i].y};
        Vec2 w{p.x - v[i].x, p.y - v[i].y};
        float t = std::clamp(Dot(w, e) / Dot(e, e), 0.0f, 1.0f);
        Vec2 b{w.x - e.x * t, w.y - e.y * t};
        d = std::min(d, Dot(b, b));
        bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        // The y test is half-open, so a vertex where the outline passes through p's row counts
        // once, and a horizontal edge never flips the result.
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) inside = !inside;
    }
    return (inside ? -1.0f : 1.0f) * std::sqrt(d);
}

std::vector<Vec2> Sdf::Star(Vec2 c, int n, float inner, float outer) {
    std::vector<Vec2> out;
    const float pi = 3.14159265358979f;
    for (int i = 0; i < 2 * n; i++) {
        // For n = 5 the corners are 36 degrees apart, starting at -90, with even ones on the outer
        // radius.
        float a = -pi / 2 + static_cast<float>(i) * pi / static_cast<float>(n);
        float r = i % 2 == 0 ? outer : inner;
        out.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return out;
}

}  // namespace uiart
