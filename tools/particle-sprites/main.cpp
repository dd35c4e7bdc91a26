// Draws the particle sprites of the level effects as PNG files: white pictures whose alpha
// gives the shape, so each material's tint and each particle's colour give the colour.
//   Soft:  a round glow falling off smoothly to a clear edge (fire, thrusters, glows)
//   Smoke: a rounded puff of a few overlapping lobes with a soft rim (smoke, dust)
//   Spark: a small bright core inside a faint halo (sparks, streaks)
// The outputs are committed; run it after changing a drawing:
//   particle-sprites --out assets/Resources/DriveGame/Particles
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "engine/render/Image.h"

namespace {

constexpr int kSize = 64;

float Smooth(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

float Soft(float x, float y) {
    const float r = std::sqrt(x * x + y * y);
    return std::pow(1 - Smooth(0.0f, 1.0f, r), 1.6f);
}

float Smoke(float x, float y) {
    // Lobes at fixed places, so the drawing is the same every run.
    const float lobes[5][3] = {{0, 0, 0.62f},
                               {-0.28f, 0.18f, 0.45f},
                               {0.3f, 0.12f, 0.42f},
                               {0.05f, -0.3f, 0.44f},
                               {-0.12f, 0.36f, 0.36f}};
    float a = 0;
    for (const auto& l : lobes) {
        const float dx = x - l[0], dy = y - l[1];
        const float r = std::sqrt(dx * dx + dy * dy) / l[2];
        a = std::max(a, 1 - Smooth(0.35f, 1.0f, r));
    }
    const float edge = 1 - Smooth(0.7f, 1.0f, std::sqrt(x * x + y * y));
    return a * edge * 0.85f;
}

float Spark(float x, float y) {
    const float r = std::sqrt(x * x + y * y);
    const float core = 1 - Smooth(0.0f, 0.22f, r);
    const float halo = std::pow(1 - Smooth(0.0f, 1.0f, r), 3.0f) * 0.55f;
    return std::min(1.0f, core + halo);
}

bool Draw(const std::string& file, const std::function<float(float, float)>& alpha) {
    engine::Image img(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float u = 2 * (x + 0.5f) / kSize - 1, v = 2 * (y + 0.5f) / kSize - 1;
            uint8_t* p = img.Pixels().data() + (static_cast<size_t>(y) * kSize + x) * 4;
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(std::lround(std::clamp(alpha(u, v), 0.0f, 1.0f) * 255));
        }
    return img.SavePng(file);
}

}  // namespace

int main(int argc, char** argv) {
    std::string out;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else {
            std::puts(
                "usage: particle-sprites --out DIR\nWrites Soft.png, Smoke.png and Spark.png into DIR.");
            return a == "--help" || a == "-h" ? 0 : 2;
        }
    }
    if (out.empty()) {
        std::puts("usage: particle-sprites --out DIR");
        return 2;
    }
    for (const auto& [name, fn] : {std::pair<const char*, float (*)(float, float)>{"Soft", Soft},
                                   {"Smoke", Smoke},
                                   {"Spark", Spark}}) {
        if (!Draw(out + "/" + name + ".png", fn)) {
            std::fprintf(stderr, "particle-sprites: cannot write %s/%s.png\n", out.c_str(), name);
            return 1;
        }
    }
    return 0;
}
