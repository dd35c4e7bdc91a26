#include "DigitGlyphs.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Sdf.h"

namespace uiart {

using engine::Color;
using engine::Vec2;

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kDeg = kPi / 180;

// The figure's own box: 96 high, the strokes' centre lines 10 inside it, the strokes 17
// wide (bold, with room left for the counters of 0, 4, 6, 8 and 9).
constexpr float kH = 96;
constexpr float kT = 10;
constexpr float kHalfStroke = 8.5f;
// Around the figure: the outline, a pixel of anti-aliasing and the lean on either side;
// below it also the lip.
constexpr float kOutline = 6;
constexpr float kLip = 5;
constexpr float kSlant = 0.12f;  // x leans right by this much per pixel up
constexpr float kPadX = kOutline + 2 + kSlant * kH / 2;
constexpr float kPadTop = kOutline + 2;
static_assert(kPadTop + kH + kOutline + 2 + kLip + 1 == DigitGlyphs::kCellHeight);

using Centre = std::function<float(Vec2)>;  // distance to the figure's centre lines

struct Figure {
    const char* name;
    float width;  // of the figure's box
    Centre centre;
    float halfStroke = kHalfStroke;
};

float Nearest(Vec2 p, std::initializer_list<Centre> parts) {
    float d = 1e9f;
    for (const Centre& c : parts) d = std::min(d, c(p));
    return d;
}

Centre Line(Vec2 a, Vec2 b) {
    return [=](Vec2 p) { return Sdf::Segment(p, a, b); };
}
Centre Ring(Vec2 c, float r) {
    return [=](Vec2 p) { return std::fabs(Sdf::Circle(p, c, r)); };
}
// From `from` degrees through `sweep` degrees, clockwise on the picture.
Centre Bow(Vec2 c, float r, float from, float sweep) {
    return [=](Vec2 p) { return Sdf::Arc(p, c, r, from * kDeg, sweep * kDeg); };
}
Vec2 OnCircle(Vec2 c, float r, float degrees) {
    return {c.x + r * std::cos(degrees * kDeg), c.y + r * std::sin(degrees * kDeg)};
}

// The figures in glyph order. Boxes are 62 wide unless the figure needs less (the one,
// the sign) or more (the four); lines run from kT to width - kT and from kT to kH - kT.
std::vector<Figure> Figures() {
    const float l = kT, t = kT, b = kH - kT;
    std::vector<Figure> f;
    {  // 0: an upright stadium
        f.push_back({"0", 62, [=](Vec2 p) { return std::fabs(Sdf::RoundedBox(p, {31, 48}, {21, 38}, 21)); }});
    }
    {  // 1: a stem with a flag
        const float x = 28;
        Centre stem = Line({x, t}, {x, b}), flag = Line({x, t}, {l, 26});
        f.push_back({"1", 40, [=](Vec2 p) { return Nearest(p, {stem, flag}); }});
    }
    {  // 2: a hook over a diagonal and a foot
        const Vec2 c{31, t + 21};
        const Vec2 end = OnCircle(c, 21, 30);
        Centre hook = Bow(c, 21, 170, 220), slope = Line(end, {l, b}), foot = Line({l, b}, {52, b});
        f.push_back({"2", 62, [=](Vec2 p) { return Nearest(p, {hook, slope, foot}); }});
    }
    {  // 3: two bowls open to the left, the upper one smaller, and a short middle bar
        const float rl = 21, join = b - 2 * rl, ru = (join - t) / 2;
        Centre upper = Bow({31, t + ru}, ru, 200, 250), lower = Bow({31, b - rl}, rl, -90, 250),
               bar = Line({31, join}, {21, join});
        f.push_back({"3", 62, [=](Vec2 p) { return Nearest(p, {upper, lower, bar}); }});
    }
    {  // 4: a stem, the diagonal to the cross bar, and the bar through the stem
        const float x = 44, bar = 64;
        Centre stem = Line({x, t}, {x, b}), slope = Line({x, t}, {l, bar}), cross = Line({l, bar}, {54, bar});
        f.push_back({"4", 64, [=](Vec2 p) { return Nearest(p, {stem, slope, cross}); }});
    }
    {  // 5: a top bar, a short stem and a bowl open to the left
        const Vec2 c{31, b - 22};
        const Vec2 start = OnCircle(c, 22, -142);
        Centre top = Line({52, t}, {start.x, t}), stem = Line({start.x, t}, start),
               bowl = Bow(c, 22, -142, 292);
        f.push_back({"5", 62, [=](Vec2 p) { return Nearest(p, {top, stem, bowl}); }});
    }
    // 6: a ring with a long bow rising from its left side to the top; 9 is 6 turned over.
    const Vec2 ring{31, b - 21};
    const float stemR = ring.y - t;
    const Vec2 stemC{l + stemR, ring.y};
    const float stemEnd = 360 - std::acos((50 - stemC.x) / stemR) / kDeg;
    Centre six = [=](Vec2 p) { return Nearest(p, {Ring(ring, 21), Bow(stemC, stemR, 180, stemEnd - 180)}); };
    f.push_back({"6", 62, six});
    {  // 7: a top bar and a long diagonal
        Centre top = Line({l, t}, {52, t}), slope = Line({52, t}, {24, b});
        f.push_back({"7", 62, [=](Vec2 p) { return Nearest(p, {top, slope}); }});
    }
    {  // 8: two rings, the upper one smaller
        const float rl = 21, ru = (b - 2 * rl - t) / 2;
        Centre upper = Ring({31, t + ru}, ru), lower = Ring({31, b - rl}, rl);
        f.push_back({"8", 62, [=](Vec2 p) { return Nearest(p, {upper, lower}); }});
    }
    f.push_back({"9", 62, [=](Vec2 p) { return six({62 - p.x, kH - p.y}); }});
    {  // the times sign, a little lower than the middle of the digits, in thinner strokes
        const Vec2 c{25, 58};
        const float h = 14;
        Centre a = Line({c.x - h, c.y - h}, {c.x + h, c.y + h}),
               d = Line({c.x + h, c.y - h}, {c.x - h, c.y + h});
        f.push_back({"x", 50, [=](Vec2 p) { return Nearest(p, {a, d}); }, 7});
    }
    return f;
}

Color Grey(float v) { return {v, v, v, 1}; }

}  // namespace

DigitGlyphs::Sheet DigitGlyphs::Draw() {
    const std::vector<Figure> figures = Figures();
    std::vector<int> cellX;
    int width = 0;
    for (const Figure& f : figures) {
        cellX.push_back(width);
        width += static_cast<int>(std::ceil(f.width + 2 * kPadX));
    }
    cellX.push_back(width);

    Sheet sheet{ArtCanvas(width, kCellHeight), {{"sprites", nlohmann::json::array()}}};
    ArtCanvas& c = sheet.picture;
    const Color outline(0.05f, 0.06f, 0.10f, 1);
    for (size_t i = 0; i < figures.size(); i++) {
        const Figure& f = figures[i];
        const float x0 = static_cast<float>(cellX[i]), x1 = static_cast<float>(cellX[i + 1]);
        // The face at an image point: the figure's box sits kPadX into its cell and leans.
        auto face = [&](Vec2 p) {
            if (p.x < x0 || p.x >= x1) return 1e6f;
            const float y = p.y - kPadTop;
            const float x = p.x - x0 - kPadX - (kH / 2 - y) * kSlant;
            return f.centre({x, y}) - f.halfStroke;
        };
        auto lip = [&](Vec2 p) { return face({p.x, p.y - kLip}); };
        c.Fill([&](Vec2 p) { return std::min(face(p), lip(p)) - kOutline; }, outline);
        c.Fill(lip, Grey(0.52f));
        c.Fill(face, [](Vec2 p) {
            return Color::Lerp(Grey(1), Grey(0.82f), std::clamp((p.y - kPadTop) / kH, 0.0f, 1.0f));
        });
        sheet.describe["sprites"].push_back(
            {{"name", f.name}, {"rect", {cellX[i], 0, cellX[i + 1] - cellX[i], kCellHeight}}});
    }
    return sheet;
}

}  // namespace uiart
