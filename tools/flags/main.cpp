// Draws small flag pictures for the language picker as plain shapes: stripes, discs,
// stars and crosses, 60 by 40 pixels, with 2x2 supersampling for smooth edges.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/render/Image.h"

namespace {

constexpr int kWidth = 60;
constexpr int kHeight = 40;

struct Rgb {
    uint8_t r, g, b;
};

// A flag is a colour for each point of the unit rectangle: x to the right and y down,
// both from 0 to 1.
using Paint = std::function<Rgb(float x, float y)>;

// The radius is in picture heights, so 0.5 would touch the top and bottom edges from the centre.
bool InDisc(float x, float y, float cx, float cy, float radius) {
    float dx = (x - cx) * 1.5f;  // the picture is 3:2, so x units are longer
    float dy = y - cy;
    return dx * dx + dy * dy <= radius * radius;
}

// A five-pointed star with one point up.
bool InStar(float x, float y, float cx, float cy, float radius) {
    // Builds the outline from ten corners, alternating between the outer radius and the notches,
    // then tests the point against it. The factor 0.382 is the ratio of the two radii in a regular
    // pentagram, which makes the edges of opposite points line up.
    constexpr float kPi = 3.14159265f;
    float px = (x - cx) * 1.5f, py = y - cy;
    std::array<std::array<float, 2>, 10> v;
    for (int i = 0; i < 10; i++) {
        float r = i % 2 == 0 ? radius : radius * 0.382f;
        // The first corner is at -90 degrees, which is up because y grows downwards; the rest
        // follow in steps of 36 degrees.
        float a = -kPi / 2 + static_cast<float>(i) * kPi / 5;
        v[static_cast<size_t>(i)] = {r * std::cos(a), r * std::sin(a)};
    }
    bool inside = false;  // even-odd crossing test of the outline
    // j trails i by one and starts at the last corner, so the edge that closes the outline is
    // tested too.
    for (size_t i = 0, j = 9; i < 10; j = i++) {
        float xi = v[i][0], yi = v[i][1], xj = v[j][0], yj = v[j][1];
        // The first half is true only if the edge's ends lie on different sides of the point's
        // height. That also means yi and yj differ, so the division can't be by zero.
        if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) inside = !inside;
    }
    return inside;
}

// Distance, in picture-height units, from a point to the line through two corners.
float LineDistance(float x, float y, float x0, float y0, float x1, float y1) {
    // The cross product of the line's direction and the offset to the point, divided by the
    // direction's length, is the distance. The line has no ends, and its two defining points must
    // differ.
    float ax = (x1 - x0) * 1.5f, ay = y1 - y0;
    float px = (x - x0) * 1.5f, py = y - y0;
    return std::fabs(ax * py - ay * px) / std::sqrt(ax * ax + ay * ay);
}

Rgb Stripes(float t, std::initializer_list<Rgb> colours) {
    size_t n = colours.size();
    size_t i = std::min(n - 1, static_cast<size_t>(t * static_cast<float>(n)));
    return colours.begin()[i];
}

struct Flag {
    const char* code;
    Paint paint;
};

const Rgb kWhite{255, 255, 255}, kRed{218, 41, 28}, kBlue{0, 57, 166}, kYellow{255, 205, 0}, kBlack{0, 0, 0},
    kGreen{0, 102, 0}, kNavy{1, 33, 105};

// The order here becomes the order of the entries in the sprite map, so it has to stay that of the
// language list.
std::vector<Flag> Flags() {
    return {
        {"EN",
         [](float x, float y) {
             // Crosses over a navy field, diagonals first.
             float d = std::min(LineDistance(x, y, 0, 0, 1, 1), LineDistance(x, y, 0, 1, 1, 0));
             // Later tests overwrite earlier ones, so each red band must follow its wider white
             // one, and the upright cross covers the diagonals.
             Rgb c = kNavy;
             if (d < 0.12f) c = kWhite;
             if (d < 0.05f) c = kRed;
             // Folds the picture about its centre, so one comparison covers both sides of an arm.
             // The limits are half widths: 0.1 makes a red arm 0.2 of the height, or 8 pixels.
             float cx = std::fabs(x - 0.5f) * 1.5f, cy = std::fabs(y - 0.5f);
             if (cx < 0.17f || cy < 0.17f) c = kWhite;
             if (cx < 0.1f || cy < 0.1f) c = kRed;
             return c;
         }},
        {"VI", [](float x, float y) { return InStar(x, y, 0.5f, 0.52f, 0.32f) ? kYellow : kRed; }},
        {"RU",
         [](float, float y) {
             return Stripes(y, {kWhite, kBlue, kRed});
         }},
        {"JP",
         [](float x, float y) {
             return InDisc(x, y, 0.5f, 0.5f, 0.3f) ? Rgb{188, 0, 45} : kWhite;
         }},
        {"KO",
         [](float x, float y) {
             if (!InDisc(x, y, 0.5f, 0.5f, 0.25f)) return kWhite;
             return y < 0.5f ? Rgb{205, 46, 58} : Rgb{0, 71, 160};
         }},
        {"SC",
         [](float x, float y) {
             if (InStar(x, y, 0.17f, 0.25f, 0.15f)) return kYellow;
             const float small[4][2] = {{0.33f, 0.1f}, {0.4f, 0.2f}, {0.4f, 0.35f}, {0.33f, 0.45f}};
             for (const auto& s : small)
                 if (InStar(x, y, s[0], s[1], 0.05f)) return kYellow;
             return Rgb{222, 41, 16};
         }},
        {"FR",
         [](float x, float) {
             return Stripes(x, {kBlue, kWhite, Rgb{239, 65, 53}});
         }},
        {"DE",
         [](float, float y) {
             return Stripes(y, {kBlack, Rgb{221, 0, 0}, kYellow});
         }},
        {"ES",
         [](float, float y) {
             // Four equal bands with yellow listed twice make the middle one half the height, from
             // 0.25 to 0.75.
             return Stripes(y, {Rgb{170, 21, 27}, kYellow, kYellow, Rgb{170, 21, 27}});
         }},
        {"PT",
         [](float x, float y) {
             // The disc is centred on the border between the two fields, so it has to be tested
             // before them.
             if (InDisc(x, y, 0.4f, 0.5f, 0.2f)) return kYellow;
             return x < 0.4f ? kGreen : Rgb{255, 0, 0};
         }},
    };
}

// Asks the paint function for four points in each pixel and stores their average, which blends the
// colours along edges. A pixel half white and half kRed gets a red value of (510 + 436) / 4 = 236,
// rounded down.
engine::Image Draw(const Paint& paint) {
    engine::Image img(kWidth, kHeight);
    auto& px = img.Pixels();
    for (int y = 0; y < kHeight; y++)
        for (int x = 0; x < kWidth; x++) {
            int r = 0, g = 0, b = 0;
            for (int s = 0; s < 4; s++) {
                // s % 2 picks the column and s / 2 the row of the sample, at 0.25 or 0.75 of the
                // pixel. The coordinates therefore stay strictly between 0 and 1.
                float fx = (static_cast<float>(x) + 0.25f + 0.5f * static_cast<float>(s % 2)) / kWidth;
                float fy = (static_cast<float>(y) + 0.25f + 0.5f * static_cast<float>(s / 2)) / kHeight;
                Rgb c = paint(fx, fy);
                r += c.r;
                g += c.g;
                b += c.b;
            }
            size_t i = (static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4;
            px[i] = static_cast<uint8_t>(r / 4);
            px[i + 1] = static_cast<uint8_t>(g / 4);
            px[i + 2] = static_cast<uint8_t>(b / 4);
            px[i + 3] = 255;
        }
    return img;
}

void Usage() {
    std::printf(
        "usage: flags --out DIR\n"
        "Draws the language flags as DIR/<code>.png and the sprite map DIR/LangSpriteMap.json\n"
        "(entries in the order of the language list: EN VI RU JP KO SC FR DE ES PT).\n");
}

}  // namespace

int main(int argc, char** argv) {
    std::string out;
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            Usage();
            return 0;
        }
        if (a == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else {
            Usage();
            return 2;
        }
    }
    if (out.empty()) {
        Usage();
        return 2;
    }
    nlohmann::json entries = nlohmann::json::array();
    for (const Flag& f : Flags()) {
        if (!Draw(f.paint).SavePng(out + "/" + f.code + ".png")) return 1;
        // The asset path is the one used inside the game's resources, without an extension, and
        // doesn't depend on --out.
        entries.push_back({{"name", f.code}, {"sprite", {{"asset", std::string("UI/Flags/") + f.code}}}});
    }
    std::ofstream map(out + "/LangSpriteMap.json", std::ios::binary | std::ios::trunc);
    map << nlohmann::json{{"entries", entries}}.dump(2) << "\n";
    // A stream that failed to open ignores the write and stays failed, so this one test covers
    // opening as well.
    if (!map) {
        std::fprintf(stderr, "flags: cannot write %s/LangSpriteMap.json\n", out.c_str());
        return 1;
    }
    return 0;
}
