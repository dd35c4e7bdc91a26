// Draws a level's sky as a cube-map strip (six square faces side by side in the order
// +X, -X, +Y, -Y, +Z, -Z, rows top to bottom, each face as GL looks it up), the format the
// engine loads as Name.cube.png. A sky is a gradient from the ground through a haze at the
// horizon to the zenith, with depth on top: stars, a sun or moon with its glow, clouds
// seen on a plane above the road, and one or two distant silhouettes (hills, or a city
// skyline with lit windows). Everything is drawn from fixed seeds, so a run is repeatable.
// The outputs are committed; run it after changing a sky:
//   sky-cube --sky NightCity --out assets/Resources/DriveGame/Lighting/NightCitySky.cube.png
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/Image.h"

namespace {

constexpr float kPi = 3.14159265f;

struct Rgb {
    float r, g, b;
};
Rgb Mix(Rgb a, Rgb b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb Add(Rgb a, Rgb b, float k) { return {a.r + b.r * k, a.g + b.g * k, a.b + b.b * k}; }

float Smooth(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

uint32_t Hash(int32_t x, int32_t y, int32_t z, uint32_t seed) {
    uint32_t h = seed * 0x9E3779B9u ^ static_cast<uint32_t>(x) * 0x85EBCA6Bu ^
                 static_cast<uint32_t>(y) * 0xC2B2AE35u ^ static_cast<uint32_t>(z) * 0x27D4EB2Fu;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}
float Rand01(uint32_t h) { return static_cast<float>(h & 0xFFFFFF) / 16777216.0f; }

// Smooth value noise in 2D, and a few octaves of it.
float Noise(float x, float y, uint32_t seed) {
    const int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(xi), fy = y - static_cast<float>(yi);
    const float u = fx * fx * (3 - 2 * fx), v = fy * fy * (3 - 2 * fy);
    auto c = [&](int dx, int dy) { return Rand01(Hash(xi + dx, yi + dy, 0, seed)); };
    return (c(0, 0) * (1 - u) + c(1, 0) * u) * (1 - v) + (c(0, 1) * (1 - u) + c(1, 1) * u) * v;
}
float Fbm(float x, float y, uint32_t seed, int octaves = 5) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += Noise(x, y, seed + static_cast<uint32_t>(i) * 101u) * amp;
        norm += amp;
        amp *= 0.5f;
        x *= 2.03f;
        y *= 2.03f;
    }
    return sum / norm;
}

struct Silhouette {
    enum Kind { None, Hills, Skyline } kind = None;
    Rgb color{0, 0, 0};
    float height = 0.08f;  // typical top, radians above the horizon
    float rough = 1;       // hills: how jagged; skyline: how many buildings
    uint32_t seed = 1;
    Rgb windows{0, 0, 0};  // skyline: colour of the lit windows (black: none)
};

struct Sky {
    const char* name;
    Rgb zenith, horizon, ground;
    float hazePower = 0.6f;  // how fast the haze gives way to the zenith colour
    float stars = 0;         // share of star cells lit
    Rgb sun{0, 0, 0};        // colour of the disc (black: none)
    float sunAzimuth = 0, sunElevation = 0.2f, sunSize = 0.03f, sunGlow = 0.3f;
    Rgb clouds{0, 0, 0};  // black: none
    float cloudCover = 0.5f;
    Silhouette far, near;
};

// The demo levels' skies, one look each.
const Sky kSkies[] = {
    {"NightCity",
     {0.02f, 0.03f, 0.12f},
     {0.22f, 0.12f, 0.34f},
     {0.03f, 0.03f, 0.05f},
     0.55f,
     0.35f,
     {0.85f, 0.88f, 1.0f},
     0.5f,
     0.55f,
     0.025f,
     0.12f,
     {0, 0, 0},
     0.5f,
     {Silhouette::Skyline, {0.05f, 0.04f, 0.1f}, 0.1f, 1.0f, 7u, {1.0f, 0.78f, 0.45f}},
     {Silhouette::None, {0, 0, 0}, 0, 0, 0u, {0, 0, 0}}},
    {"SunsetHills",
     {0.16f, 0.2f, 0.45f},
     {1.0f, 0.55f, 0.3f},
     {0.12f, 0.06f, 0.08f},
     0.5f,
     0.0f,
     {1.0f, 0.8f, 0.5f},
     0.0f,
     0.06f,
     0.06f,
     0.5f,
     {1.0f, 0.62f, 0.55f},
     0.45f,
     {Silhouette::Hills, {0.32f, 0.16f, 0.24f}, 0.09f, 0.8f, 11u, {0, 0, 0}},
     {Silhouette::Hills, {0.14f, 0.07f, 0.12f}, 0.05f, 1.3f, 23u, {0, 0, 0}}},
    {"AuroraPeaks",
     {0.01f, 0.05f, 0.09f},
     {0.05f, 0.35f, 0.36f},
     {0.02f, 0.04f, 0.05f},
     0.7f,
     0.25f,
     {0, 0, 0},
     0,
     0,
     0,
     0,
     {0.3f, 0.8f, 0.6f},
     0.38f,
     {Silhouette::Hills, {0.08f, 0.14f, 0.2f}, 0.16f, 2.2f, 31u, {0, 0, 0}},
     {Silhouette::Hills, {0.03f, 0.05f, 0.08f}, 0.07f, 1.6f, 37u, {0, 0, 0}}},
    {"DawnValley",
     {0.35f, 0.55f, 0.85f},
     {1.0f, 0.78f, 0.6f},
     {0.16f, 0.2f, 0.16f},
     0.45f,
     0.0f,
     {1.0f, 0.92f, 0.7f},
     2.6f,
     0.1f,
     0.045f,
     0.6f,
     {1.0f, 0.9f, 0.85f},
     0.4f,
     {Silhouette::Hills, {0.45f, 0.55f, 0.6f}, 0.08f, 0.9f, 41u, {0, 0, 0}},
     {Silhouette::Hills, {0.2f, 0.3f, 0.24f}, 0.045f, 1.4f, 43u, {0, 0, 0}}},
    {"StormPlain",
     {0.08f, 0.09f, 0.12f},
     {0.5f, 0.32f, 0.22f},
     {0.05f, 0.05f, 0.06f},
     0.8f,
     0.0f,
     {0, 0, 0},
     0,
     0,
     0,
     0,
     {0.2f, 0.21f, 0.26f},
     0.75f,
     {Silhouette::Hills, {0.07f, 0.07f, 0.09f}, 0.12f, 2.6f, 47u, {0, 0, 0}},
     {Silhouette::None, {0, 0, 0}, 0, 0, 0u, {0, 0, 0}}},
    {"OceanSunset",
     {0.3f, 0.2f, 0.45f},
     {1.0f, 0.45f, 0.35f},
     {0.08f, 0.1f, 0.2f},
     0.55f,
     0.05f,
     {1.0f, 0.65f, 0.3f},
     0.4f,
     0.02f,
     0.07f,
     0.7f,
     {0.95f, 0.5f, 0.55f},
     0.3f,
     {Silhouette::Hills, {0.18f, 0.1f, 0.2f}, 0.025f, 0.5f, 53u, {0, 0, 0}},
     {Silhouette::None, {0, 0, 0}, 0, 0, 0u, {0, 0, 0}}},
    {"CrimsonVoid",
     {0.02f, 0.0f, 0.02f},
     {0.4f, 0.03f, 0.08f},
     {0.02f, 0.0f, 0.01f},
     0.5f,
     0.45f,
     {1.0f, 0.25f, 0.2f},
     3.6f,
     0.35f,
     0.05f,
     0.4f,
     {0, 0, 0},
     0.5f,
     {Silhouette::Skyline, {0.06f, 0.0f, 0.02f}, 0.14f, 0.7f, 59u, {1.0f, 0.2f, 0.25f}},
     {Silhouette::None, {0, 0, 0}, 0, 0, 0u, {0, 0, 0}}},
    {"FrostNight",
     {0.05f, 0.06f, 0.2f},
     {0.35f, 0.4f, 0.7f},
     {0.12f, 0.14f, 0.22f},
     0.6f,
     0.4f,
     {0.9f, 0.95f, 1.0f},
     -0.6f,
     0.5f,
     0.03f,
     0.25f,
     {0.55f, 0.5f, 0.95f},
     0.25f,
     {Silhouette::Hills, {0.6f, 0.65f, 0.85f}, 0.14f, 1.8f, 61u, {0, 0, 0}},
     {Silhouette::Hills, {0.25f, 0.28f, 0.45f}, 0.06f, 1.2f, 67u, {0, 0, 0}}},
};

// The silhouette's top at azimuth a (radians), as an elevation in radians.
float SilhouetteTop(const Silhouette& s, float a) {
    if (s.kind == Silhouette::Hills) {
        const float cx = std::cos(a) * 3 * s.rough + 10,
                    cy = std::sin(a) * 3 * s.rough + 10;  // seamless around
        return s.height * (0.25f + 1.5f * Fbm(cx, cy, s.seed, 4));
    }
    // Skyline: buildings are columns of azimuth, each with its own height.
    const float columns = 180 * s.rough;
    const int col = static_cast<int>(std::floor((a + kPi) / (2 * kPi) * columns));
    const float r = Rand01(Hash(col, 0, 0, s.seed));
    return s.height * (0.2f + 1.6f * r * r) * (Rand01(Hash(col, 1, 0, s.seed)) < 0.15f ? 0.2f : 1.0f);
}

// A lit window at (azimuth, elevation) on a skyline building, or 0.
float Window(const Silhouette& s, float a, float e) {
    const float columns = 180 * s.rough;
    const float fc = (a + kPi) / (2 * kPi) * columns * 5;  // five window columns per building
    const float fr = e / s.height * 24;                    // rows
    const float wx = fc - std::floor(fc), wy = fr - std::floor(fr);
    if (wx < 0.3f || wx > 0.75f || wy < 0.3f || wy > 0.7f) return 0;
    const uint32_t h = Hash(static_cast<int>(std::floor(fc)), static_cast<int>(std::floor(fr)), 2, s.seed);
    return Rand01(h) < 0.3f ? 0.6f + 0.4f * Rand01(h >> 8) : 0;
}

float Stars(const Sky& sky, const float d[3], int size) {
    if (sky.stars <= 0 || d[1] < 0) return 0;
    // Cells a few texels wide on the unit sphere; each lit cell holds one star near its centre.
    const float cell = 3.0f / static_cast<float>(size);
    float best = 0;
    const int cx = static_cast<int>(std::floor(d[0] / cell)), cy = static_cast<int>(std::floor(d[1] / cell)),
              cz = static_cast<int>(std::floor(d[2] / cell));
    for (int i = -1; i <= 1; ++i)
        for (int j = -1; j <= 1; ++j)
            for (int k = -1; k <= 1; ++k) {
                const uint32_t h = Hash(cx + i, cy + j, cz + k, 99);
                if (Rand01(h) > sky.stars * 0.25f) continue;
                const float sx = (static_cast<float>(cx + i) + 0.2f + 0.6f * Rand01(h >> 3)) * cell;
                const float sy = (static_cast<float>(cy + j) + 0.2f + 0.6f * Rand01(h >> 6)) * cell;
                const float sz = (static_cast<float>(cz + k) + 0.2f + 0.6f * Rand01(h >> 9)) * cell;
                const float dx = d[0] - sx, dy = d[1] - sy, dz = d[2] - sz;
                const float dist = std::sqrt(dx * dx + dy * dy + dz * dz) / (cell / 3);  // in texels
                const float bright = 0.35f + 0.65f * Rand01(h >> 12);
                best = std::max(best, bright * std::exp(-dist * dist * 1.2f));
            }
    return best * Smooth(0.0f, 0.25f, d[1]);
}

Rgb SkyAt(const Sky& sky, const float d[3], int size) {
    const float e = std::asin(std::clamp(d[1], -1.0f, 1.0f));  // elevation
    const float a = std::atan2(d[0], d[2]);                    // azimuth, 0 straight ahead
    Rgb c = d[1] >= 0 ? Mix(sky.horizon, sky.zenith, std::pow(d[1], sky.hazePower))
                      : Mix(sky.horizon, sky.ground, std::min(1.0f, -d[1] * 8.0f));
    c = Add(c, {1, 1, 1}, Stars(sky, d, size));
    if (sky.sun.r + sky.sun.g + sky.sun.b > 0) {
        const float sa = sky.sunAzimuth, se = sky.sunElevation;
        const float s[3] = {std::cos(se) * std::sin(sa), std::sin(se), std::cos(se) * std::cos(sa)};
        const float cosAngle = d[0] * s[0] + d[1] * s[1] + d[2] * s[2];
        const float angle = std::acos(std::clamp(cosAngle, -1.0f, 1.0f));
        c = Mix(c, sky.sun, 1 - Smooth(sky.sunSize * 0.8f, sky.sunSize, angle));
        c = Add(c, sky.sun, sky.sunGlow * std::exp(-angle * 6));
    }
    if (sky.clouds.r + sky.clouds.g + sky.clouds.b > 0 && d[1] > 0.02f) {
        // Clouds on a plane above: far clouds crowd the horizon and fade into the haze.
        const float px = d[0] / d[1], pz = d[2] / d[1];
        const float n = Fbm(px * 0.8f + 3, pz * 0.8f + 7, 5u);
        const float cover = Smooth(1 - sky.cloudCover, 1.05f - sky.cloudCover * 0.7f, n);
        const float fade = Smooth(0.02f, 0.2f, d[1]);
        const Rgb lit = Mix(sky.clouds, c, 0.35f * (1 - n));
        c = Mix(c, lit, cover * fade);
    }
    for (const Silhouette* s : {&sky.far, &sky.near}) {
        if (s->kind == Silhouette::None) continue;
        const float top = SilhouetteTop(*s, a);
        if (e > top) continue;
        const float edge = Smooth(top, top - 0.004f, e);  // a soft edge of about a texel
        Rgb fill = s->color;
        if (s->kind == Silhouette::Skyline && e > 0) fill = Mix(fill, s->windows, Window(*s, a, e));
        c = Mix(c, fill, edge);
    }
    return c;
}

uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

void Usage() {
    std::puts(
        "usage: sky-cube --sky NAME --out FILE.cube.png [--size N]\n"
        "Writes the named sky as a cube-map strip of six N x N faces (default 512). Skies:");
    for (const Sky& s : kSkies) std::printf("  %s\n", s.name);
}

}  // namespace

int main(int argc, char** argv) {
    std::string out, name;
    int size = 512;
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            Usage();
            return 0;
        }
        if (a == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else if (a == "--sky" && i + 1 < argc) {
            name = argv[++i];
        } else if (a == "--size" && i + 1 < argc) {
            size = std::atoi(argv[++i]);
        } else {
            Usage();
            return 2;
        }
    }
    const Sky* sky = nullptr;
    for (const Sky& s : kSkies)
        if (name == s.name) sky = &s;
    if (out.empty() || !sky || size < 1 || size > 2048) {
        Usage();
        return 2;
    }
    engine::Image img(size * 6, size);
    for (int face = 0; face < 6; face++) {
        for (int y = 0; y < size; y++) {
            for (int x = 0; x < size; x++) {
                const float a = (2.0f * (static_cast<float>(x) + 0.5f) / static_cast<float>(size)) - 1.0f;
                const float b = (2.0f * (static_cast<float>(y) + 0.5f) / static_cast<float>(size)) - 1.0f;
                float d[3];
                switch (face) {
                    case 0:
                        d[0] = 1, d[1] = -b, d[2] = -a;
                        break;
                    case 1:
                        d[0] = -1, d[1] = -b, d[2] = a;
                        break;
                    case 2:
                        d[0] = a, d[1] = 1, d[2] = b;
                        break;
                    case 3:
                        d[0] = a, d[1] = -1, d[2] = -b;
                        break;
                    case 4:
                        d[0] = a, d[1] = -b, d[2] = 1;
                        break;
                    default:
                        d[0] = -a, d[1] = -b, d[2] = -1;
                        break;
                }
                const float len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
                for (float& v : d) v /= len;
                const Rgb c = SkyAt(*sky, d, size);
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
