/*
 * Draws the interface's pictures as layered shapes: each sprite function makes a canvas, then
 * fills signed distance functions, negative inside, with a flat colour or a paint worked out per
 * point. Later fills lie over earlier ones, so the order of the Fill calls is part of the picture.
 * Coordinates are canvas pixels with y growing downwards. All() runs the functions and pairs each
 * result with its output path and a JSON description or null, which main.cpp turns into files.
 */
#include "UiSprites.h"

#include <algorithm>
#include <cmath>

#include "DigitGlyphs.h"
#include "Sdf.h"

namespace uiart {

using engine::Color;
using engine::Vec2;

namespace {

constexpr float kPi = 3.14159265358979f;

Color Grey(float v, float a = 1) { return {v, v, v, a}; }

// Straight interpolation between two colours from y0 to y1.
ArtCanvas::Paint Vertical(Color top, Color bottom, float y0, float y1) {
    // Captures by copy because the paint runs after Vertical has returned. The clamp holds the end
    // colours outside y0..y1, and the two must differ or the division fails. With 2 and 90, y = 46
    // gives 0.5, an even mix.
    return [=](Vec2 p) { return Color::Lerp(top, bottom, std::clamp((p.y - y0) / (y1 - y0), 0.0f, 1.0f)); };
}

// The order is left, bottom, right, top. Each width has to reach past the corner's curve, or
// stretching the middle would bend it.
nlohmann::json Border(int left, int bottom, int right, int top) {
    return {{"border", {left, bottom, right, top}}};
}

}  // namespace

ArtCanvas UiSprites::Button() {
    ArtCanvas c(96, 96);
    const float lip = 6;
    c.Fill([](Vec2 p) { return Sdf::RoundedBox(p, {48, 48}, {46, 46}, 30); }, Grey(0.62f));
    c.Fill(
        [&](Vec2 p) {
            // Taking half the lip off both the centre and the half height keeps the top edge at 2
            // but lifts the bottom from 94 to 88, so 6 rows of the darker shape stay visible.
            return Sdf::RoundedBox(p, {48, 48 - lip / 2}, {46, 46 - lip / 2}, 30);
        },
        Vertical(Grey(1), Grey(0.88f), 2, 90));
    return c;
}

ArtCanvas UiSprites::Panel() {
    ArtCanvas c(96, 96);
    c.Fill([](Vec2 p) { return Sdf::RoundedBox(p, {48, 48}, {46, 46}, 26); }, Grey(1));
    // The inside is 5 smaller on every side and so is its radius (26 to 21), which keeps the
    // corner arcs concentric and the rim equally wide around the bends.
    c.Fill([](Vec2 p) { return Sdf::RoundedBox(p, {48, 48}, {41, 41}, 21); }, Grey(0.8f));
    return c;
}

ArtCanvas UiSprites::Tab() {
    ArtCanvas c(96, 80);
    c.Fill(
        [](Vec2 p) {
            // The box runs from y 0 to 82 on a canvas 80 high, so its lower edge falls outside the
            // picture and the tab ends in a full, straight row.
            return Sdf::TopRoundedBox(p, {48, 41}, {46, 41}, 26);
        },
        Vertical(Grey(1), Grey(0.9f), 2, 80));
    return c;
}

ArtCanvas UiSprites::Coin() {
    ArtCanvas c(64, 64);
    const Vec2 m{32, 32};
    // The shapes capture locals by reference, here and in other sprites, so they must not be kept
    // beyond the Fill call.
    c.Fill([&](Vec2 p) { return Sdf::Circle(p, m, 30); }, Color(0.80f, 0.52f, 0.08f, 1));
    c.Fill([&](Vec2 p) { return Sdf::Circle(p, m, 26); },
           Vertical(Color(1.0f, 0.90f, 0.45f, 1), Color(0.96f, 0.68f, 0.16f, 1), 6, 58));
    auto star = Sdf::Star(m, 5, 7.5f, 16);
    c.Fill([&](Vec2 p) { return Sdf::Polygon(p, star); }, Color(0.85f, 0.56f, 0.10f, 1));
    // A glint on the upper left.
    c.Fill([&](Vec2 p) { return Sdf::Circle(p, {22, 19}, 4.5f); }, Color(1, 1, 1, 0.7f));
    return c;
}

ArtCanvas UiSprites::CoinPack(int coins) {
    ArtCanvas c(128, 128);
    // A stack of coins seen from the side, one more coin per bigger pack, the top one flat.
    for (int i = 0; i < coins; i++) {
        // The lowest coin is centred and the others alternate 10 to the right and left, each 18
        // higher: (64, 96), (74, 78), (54, 60) for three.
        const Vec2 m{64.0f + (i % 2 == 0 ? -10.0f : 10.0f) * static_cast<float>(i > 0), 96.0f - 18.0f * i};
        c.Fill([&](Vec2 p) { return Sdf::RoundedBox(p, m, {34, 12}, 12); }, Color(0.80f, 0.52f, 0.08f, 1));
        c.Fill(
            [&](Vec2 p) {
                return Sdf::RoundedBox(p, m - Vec2{0, 2}, {30, 8}, 8);
            },
            Color(1.0f, 0.86f, 0.38f, 1));
    }
    const Vec2 top{64, 40.0f - 6.0f * static_cast<float>(coins)};
    c.Fill([&](Vec2 p) { return Sdf::Circle(p, top, 30); }, Color(0.80f, 0.52f, 0.08f, 1));
    c.Fill([&](Vec2 p) { return Sdf::Circle(p, top, 26); },
           Vertical(Color(1.0f, 0.90f, 0.45f, 1), Color(0.96f, 0.68f, 0.16f, 1), top.y - 26, top.y + 26));
    auto star = Sdf::Star(top, 5, 7.5f, 16);
    c.Fill([&](Vec2 p) { return Sdf::Polygon(p, star); }, Color(0.85f, 0.56f, 0.10f, 1));
    return c;
}

ArtCanvas UiSprites::Pill() {
    ArtCanvas c(96, 72);
    c.Fill([](Vec2 p) { return Sdf::RoundedBox(p, {48, 36}, {46, 34}, 34); }, Grey(1));
    c.Fill([](Vec2 p) { return Sdf::RoundedBox(p, {48, 36}, {42, 30}, 30); }, Grey(0.22f, 0.85f));
    return c;
}

ArtCanvas UiSprites::Spinner() {
    ArtCanvas c(128, 128);
    const Vec2 m{64, 64};
    const float radius = 50, half = 7, sweep = 1.7f * kPi;
    // Angle from the head (at the top) backwards along the tail, 0..2 pi.
    auto behind = [=](Vec2 p) {
        float a = std::atan2(p.y - m.y, p.x - m.x) + kPi / 2;  // 0 at the top, clockwise on screen
        // Negating turns the clockwise angle into one that runs back along the tail. Adding 4 pi
        // keeps fmod's argument positive, as its result takes that sign. A point straight left of
        // the centre has a = 1.5 pi and ends up at 0.5 pi.
        a = std::fmod(-a + 4 * kPi, 2 * kPi);
        return a;
    };
    auto ring = [=](Vec2 p) {
        float dx = p.x - m.x, dy = p.y - m.y;
        // Distance to a circle line of radius 50, thickened by 7 to both sides: the ring covers
        // radii 43 to 57.
        return std::fabs(std::sqrt(dx * dx + dy * dy) - radius) - half;
    };
    c.Fill(
        [=](Vec2 p) {
            float a = behind(p);
            // Outside the sweep the ring is cut (the head's round cap is added below).
            float cut = a <= sweep ? 0.0f : (a - sweep) * radius;
            // The larger of two distances is their intersection. Past the sweep, cut is the arc
            // length beyond the tail's end, so it is positive there and opens a gap of 0.3 pi in
            // front of the head.
            return std::max(ring(p), cut);
        },
        [=](Vec2 p) { return Grey(1, 1.0f - 0.85f * std::min(behind(p) / sweep, 1.0f)); });
    c.Fill([=](Vec2 p) { return Sdf::Circle(p, {m.x, m.y - radius}, half); }, Grey(1));
    return c;
}

ArtCanvas UiSprites::LogoBadge() {
    ArtCanvas c(640, 200);
    const float slant = 48;
    // Shifting the upper corners 48 to the right of the lower ones gives the lean; both edges are
    // 584 long.
    std::vector<Vec2> sign{{4 + slant, 6}, {636, 6}, {636 - slant, 194}, {4, 194}};
    c.Fill([&](Vec2 p) { return Sdf::Polygon(p, sign); }, Vertical(Grey(1), Grey(0.86f), 6, 194));
    // Lane dashes along the bottom, leaning with the sign.
    for (int i = 0; i < 9; i++) {
        float x = 40 + static_cast<float>(i) * 66;
        std::vector<Vec2> dash{{x + 6, 160}, {x + 42, 160}, {x + 38, 174}, {x + 2, 174}};
        c.Fill([&](Vec2 p) { return Sdf::Polygon(p, dash); }, Grey(0.55f));
    }
    return c;
}

ArtCanvas UiSprites::Glow() {
    ArtCanvas c(128, 128);
    c.Fill(
        [](Vec2 p) {
            return Sdf::Circle(p, {64, 64}, 63);
        },
        [](Vec2 p) {
            float dx = p.x - 64, dy = p.y - 64;
            // Falls from 1 at the centre to 0 at the circle's rim, so no edge shows. Squaring
            // makes the light fade faster: halfway out the alpha is 0.25.
            float t = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy) / 63.0f, 0.0f, 1.0f);
            return Grey(1, t * t);
        });
    return c;
}

ArtCanvas UiSprites::IconPause() {
    ArtCanvas c(64, 64);
    for (float x : {22.0f, 42.0f})
        c.Fill([=](Vec2 p) { return Sdf::RoundedBox(p, {x, 32}, {6, 20}, 3); }, Grey(1));
    return c;
}

ArtCanvas UiSprites::IconSkip() {
    ArtCanvas c(64, 64);
    for (float x : {10.0f, 32.0f}) {
        std::vector<Vec2> arrow{{x, 14}, {x + 22, 32}, {x, 50}};
        // Subtracting from a distance grows the shape and rounds its corners. The first arrow's
        // tip and the second's base both lie at x = 32, so the two join.
        c.Fill([=](Vec2 p) { return Sdf::Polygon(p, arrow) - 1.5f; }, Grey(1));
    }
    return c;
}

ArtCanvas UiSprites::IconVideo() {
    ArtCanvas c(64, 64);
    std::vector<Vec2> play{{25, 20}, {44, 32}, {25, 44}};
    c.Fill(
        [&](Vec2 p) {
            // Cuts the play sign out of the screen: 1 - distance is positive inside the triangle
            // and up to 1 pixel around it, and max removes that part.
            return std::max(Sdf::RoundedBox(p, {32, 32}, {28, 22}, 8), 1.0f - Sdf::Polygon(p, play));
        },
        Grey(1));
    return c;
}

ArtCanvas UiSprites::IconRetry() {
    ArtCanvas c(64, 64);
    // Three quarters of a ring, open at the upper right, its arrowhead pointing on clockwise.
    c.Fill([](Vec2 p) { return Sdf::Arc(p, {32, 34}, 19, -0.15f * kPi, 1.55f * kPi) - 4.5f; }, Grey(1));
    std::vector<Vec2> head{{36, 4}, {54, 15}, {36, 26}};
    c.Fill([&](Vec2 p) { return Sdf::Polygon(p, head) - 1.0f; }, Grey(1));
    return c;
}

ArtCanvas UiSprites::IconPlay() {
    ArtCanvas c(64, 64);
    std::vector<Vec2> play{{18, 10}, {54, 32}, {18, 54}};
    c.Fill([&](Vec2 p) { return Sdf::Polygon(p, play) - 2.0f; }, Grey(1));
    return c;
}

ArtCanvas UiSprites::IconLock() {
    ArtCanvas c(64, 64);
    c.Fill([](Vec2 p) { return Sdf::Arc(p, {32, 26}, 12, kPi, kPi) - 4.0f; }, Grey(1));
    // The legs stand 12 either side of the centre, the arc's radius, and start at its centre's
    // height, so they carry on its ends. They run down into the body, whose top is at 29.
    for (float x : {20.0f, 44.0f})
        c.Fill([=](Vec2 p) { return Sdf::Segment(p, {x, 26}, {x, 34}) - 4.0f; }, Grey(1));
    c.Fill([](Vec2 p) { return Sdf::RoundedBox(p, {32, 44}, {20, 15}, 4); }, Grey(1));
    return c;
}

ArtCanvas UiSprites::IconDownload() {
    ArtCanvas c(64, 64);
    c.Fill([](Vec2 p) { return Sdf::Segment(p, {32, 8}, {32, 36}) - 5.0f; }, Grey(1));
    std::vector<Vec2> head{{16, 30}, {48, 30}, {32, 46}};
    c.Fill([&](Vec2 p) { return Sdf::Polygon(p, head) - 1.5f; }, Grey(1));
    c.Fill([](Vec2 p) { return Sdf::RoundedBox(p, {32, 54}, {22, 3.5f}, 3); }, Grey(1));
    return c;
}

ArtCanvas UiSprites::Hand() {
    ArtCanvas c(96, 128);
    auto finger = [](Vec2 p) { return Sdf::RoundedBox(p, {40, 36}, {9, 32}, 9); };
    auto knuckles = [](Vec2 p) {
        float d = 1e9f;
        for (float x : {58.0f, 74.0f}) d = std::min(d, Sdf::RoundedBox(p, {x, 66}, {8, 16}, 8));
        return d;
    };
    auto thumb = [](Vec2 p) { return Sdf::RoundedBox(p, {24, 86}, {8, 18}, 8); };
    auto palm = [](Vec2 p) { return Sdf::RoundedBox(p, {54, 94}, {30, 28}, 18); };
    // The smallest distance joins the parts into one shape, so the outline below follows the whole
    // hand and draws no lines between the fingers.
    auto hand = [=](Vec2 p) { return std::min({finger(p), knuckles(p), thumb(p), palm(p)}); };
    // A dark outline so the hand reads over the light road marks.
    c.Fill([=](Vec2 p) { return hand(p) - 3.0f; }, Color(0.1f, 0.1f, 0.15f, 0.8f));
    c.Fill(hand, Grey(1));
    return c;
}

std::vector<UiSprites::Output> UiSprites::All() {
    std::vector<Output> out;
    // The face's lower corners begin at y 58, 38 above the picture's bottom, so 40 takes in both
    // the curve and the lip.
    out.push_back({"Sprites/Button", Button(), Border(40, 40, 40, 40)});
    out.push_back({"Sprites/Panel", Panel(), Border(36, 36, 36, 36)});
    out.push_back({"Sprites/Tab", Tab(), Border(36, 8, 36, 36)});
    // Top and bottom borders together fill the whole height of 72, so the round ends stay whole
    // and only the 24 columns between them can stretch sideways.
    out.push_back({"Sprites/Pill", Pill(), Border(36, 36, 36, 36)});
    // nullptr becomes a JSON null, which tells main.cpp to write no description file.
    out.push_back({"Sprites/Spinner", Spinner(), nullptr});
    out.push_back({"Sprites/LogoBadge", LogoBadge(), nullptr});
    out.push_back({"Sprites/Glow", Glow(), nullptr});
    out.push_back({"Sprites/IconPause", IconPause(), nullptr});
    out.push_back({"Sprites/IconSkip", IconSkip(), nullptr});
    out.push_back({"Sprites/IconVideo", IconVideo(), nullptr});
    out.push_back({"Sprites/CoinPackSmall", CoinPack(1), nullptr});
    out.push_back({"Sprites/CoinPackMedium", CoinPack(2), nullptr});
    out.push_back({"Sprites/CoinPackLarge", CoinPack(3), nullptr});
    out.push_back({"Sprites/IconRetry", IconRetry(), nullptr});
    out.push_back({"Sprites/IconPlay", IconPlay(), nullptr});
    out.push_back({"Sprites/IconLock", IconLock(), nullptr});
    out.push_back({"Sprites/IconDownload", IconDownload(), nullptr});
    out.push_back({"Sprites/Hand", Hand(), nullptr});
    // The coin serves both as an image ("UI/Atlases/Glyphs#coin") and inline in texts
    // (<sprite index=0>), so it lives in the glyph atlas.
    out.push_back({"Atlases/Glyphs", Coin(), {{"sprites", {{{"name", "coin"}, {"rect", {0, 0, 64, 64}}}}}}});
    DigitGlyphs::Sheet digits = DigitGlyphs::Draw();
    out.push_back({"Atlases/Digits", std::move(digits.picture), std::move(digits.describe)});
    return out;
}

}  // namespace uiart
