// Draws a gradient sky as a cube-map strip (six square faces side by side in the order
// +X, -X, +Y, -Y, +Z, -Z, rows top to bottom), the format the engine loads as
// Name.cube.png. The colour depends on the height of the view direction only: ground
// below the horizon, a band of haze at it, fading to the zenith colour above.
// The output is committed; run it after changing the colours:
//   sky-cube --out assets/Resources/DriveGame/Lighting/NightSky.cube.png
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/render/Image.h"

namespace {

struct Rgb {
    float r, g, b;
};

// The night sky of the demo levels: a dark blue zenith over a violet haze, a near-black ground.
constexpr Rgb kZenith{0.02f, 0.03f, 0.12f};
constexpr Rgb kHorizon{0.16f, 0.10f, 0.28f};
constexpr Rgb kGround{0.03f, 0.03f, 0.05f};

Rgb Mix(Rgb a, Rgb b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// h: the height of the unit view direction, -1 (straight down) to 1 (straight up).
Rgb SkyAt(float h) {
    if (h >= 0) return Mix(kHorizon, kZenith, std::pow(h, 0.6f));
    return Mix(kHorizon, kGround, std::min(1.0f, -h * 8.0f));  // the haze ends just below the horizon
}

uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

void Usage() {
    std::puts(
        "usage: sky-cube --out FILE.cube.png [--size N]\n"
        "Writes a gradient night sky as a cube-map strip of six N x N faces (default 32).");
}

}  // namespace

int main(int argc, char** argv) {
    std::string out;
    int size = 32;
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            Usage();
            return 0;
        }
        if (a == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else if (a == "--size" && i + 1 < argc) {
            size = std::atoi(argv[++i]);
        } else {
            Usage();
            return 2;
        }
    }
    if (out.empty() || size < 1 || size > 1024) {
        Usage();
        return 2;
    }
    engine::Image img(size * 6, size);
    for (int face = 0; face < 6; face++) {
        for (int y = 0; y < size; y++) {
            for (int x = 0; x < size; x++) {
                // Face coordinates from -1 to 1 at the texel centres: a across, b down.
                const float a = (2.0f * (static_cast<float>(x) + 0.5f) / static_cast<float>(size)) - 1.0f;
                const float b = (2.0f * (static_cast<float>(y) + 0.5f) / static_cast<float>(size)) - 1.0f;
                const float len = std::sqrt(1.0f + a * a + b * b);
                // Side faces have up at their top row; the up and down faces look straight
                // along the axis, so only the distance from their centre matters.
                float h = -b / len;
                if (face == 2) h = 1.0f / len;
                if (face == 3) h = -1.0f / len;
                const Rgb c = SkyAt(h);
                uint8_t* p =
                    img.Pixels().data() + (static_cast<size_t>(y) * img.Width() + face * size + x) * 4;
                p[0] = Byte(c.r);
                p[1] = Byte(c.g);
                p[2] = Byte(c.b);
                p[3] = 255;
            }
        }
    }
    if (!img.SavePng(out)) {
        std::fprintf(stderr, "sky-cube: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}
