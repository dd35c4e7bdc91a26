// Bakes the nine spherical-harmonic ambient coefficients of a level's lighting data from its
// sky cube map, so they are never written by hand. Each coefficient is the integral of the
// sky's radiance times the real basis function, over the sphere, with the basis signs the
// level lighting packs for the Lit shader (the odd-m terms of bands 1 and 2 negated); the
// shader then draws E(n) / pi of that sky. Texel directions follow GL's cube-map lookup, as
// the engine samples the map; texel values are taken as the shader reads them.
//
//   bake-sh --cube Sky.cube.png --data Sky.json           writes shCoeffs into Sky.json
//   bake-sh --cube Sky.cube.png --data Sky.json --check   exit 1 when Sky.json is stale
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/render/Texture.h"

namespace {

using Coeffs = std::array<std::array<double, 3>, 9>;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTolerance = 5e-4;  // what the four written decimals can hold, and a little more

std::array<double, 9> Basis(double x, double y, double z) {
    const double k1 = std::sqrt(3 / (4 * kPi)), k2 = std::sqrt(15 / (4 * kPi));
    return {1 / (2 * std::sqrt(kPi)),
            -k1 * y,
            k1 * z,
            -k1 * x,
            k2 * x * y,
            -k2 * y * z,
            std::sqrt(5 / (16 * kPi)) * (3 * z * z - 1),
            -k2 * x * z,
            std::sqrt(15 / (16 * kPi)) * (x * x - y * y)};
}

// The direction GL looks up for face coordinates a (across) and b (down), both -1 to 1.
void FaceDirection(int face, double a, double b, double d[3]) {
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
}

Coeffs Bake(const engine::Texture& cube) {
    Coeffs c{};
    const int s = cube.Width();
    const double texel = 2.0 / s;
    for (int face = 0; face < 6; ++face) {
        const std::vector<uint8_t>& px = cube.Pixels(face);
        for (int y = 0; y < s; ++y) {
            for (int x = 0; x < s; ++x) {
                const double a = (x + 0.5) * texel - 1, b = (y + 0.5) * texel - 1;
                const double r2 = 1 + a * a + b * b;
                const double solidAngle = texel * texel / (r2 * std::sqrt(r2));
                double d[3];
                FaceDirection(face, a, b, d);
                const double len = std::sqrt(r2);
                const auto y9 = Basis(d[0] / len, d[1] / len, d[2] / len);
                const uint8_t* p = &px[(static_cast<size_t>(y) * s + x) * 4];
                for (int i = 0; i < 9; ++i)
                    for (int ch = 0; ch < 3; ++ch) c[i][ch] += p[ch] / 255.0 * y9[i] * solidAngle;
            }
        }
    }
    return c;
}

double Round4(double v) { return std::round(v * 10000.0) / 10000.0; }

int Usage(int code) {
    std::puts(
        "usage: bake-sh --cube SKY.cube.png --data LIGHTING.json [--check]\n"
        "Bakes the nine SH ambient coefficients of the sky into the lighting data's shCoeffs.\n"
        "--check writes nothing and exits 1 when the file's coefficients are not the sky's.");
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    std::string cubePath, dataPath;
    bool check = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") return Usage(0);
        if (a == "--cube" && i + 1 < argc)
            cubePath = argv[++i];
        else if (a == "--data" && i + 1 < argc)
            dataPath = argv[++i];
        else if (a == "--check")
            check = true;
        else
            return Usage(2);
    }
    if (cubePath.empty() || dataPath.empty()) return Usage(2);

    auto cube = engine::Texture::LoadCube(cubePath);
    if (!cube) {
        std::fprintf(stderr, "bake-sh: %s is not a cube-map strip\n", cubePath.c_str());
        return 1;
    }
    nlohmann::json data;
    {
        std::ifstream in(dataPath);
        data = nlohmann::json::parse(in, nullptr, false);
    }
    if (!data.is_object()) {
        std::fprintf(stderr, "bake-sh: %s is not a JSON object\n", dataPath.c_str());
        return 1;
    }
    const Coeffs c = Bake(*cube);
    nlohmann::json baked = nlohmann::json::array();
    for (const auto& rgb : c) baked.push_back({Round4(rgb[0]), Round4(rgb[1]), Round4(rgb[2])});

    if (check) {
        const nlohmann::json& have = data["shCoeffs"];
        bool same = have.is_array() && have.size() == 9;
        for (size_t i = 0; same && i < 9; ++i)
            for (size_t ch = 0; same && ch < 3; ++ch)
                same = have[i].is_array() && have[i].size() == 3 && have[i][ch].is_number() &&
                       std::fabs(have[i][ch].get<double>() - c[i][ch]) <= kTolerance;
        if (!same) {
            std::fprintf(
                stderr,
                "bake-sh: the coefficients in %s are not those of %s (run: bake-sh --cube %s --data %s)\n",
                dataPath.c_str(), cubePath.c_str(), cubePath.c_str(), dataPath.c_str());
            return 1;
        }
        return 0;
    }
    data["shCoeffs"] = baked;
    std::ostringstream text;
    text << data.dump(1) << "\n";
    const std::string tmp = dataPath + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << text.str();
        if (!out.flush()) {
            std::fprintf(stderr, "bake-sh: cannot write %s\n", tmp.c_str());
            return 1;
        }
    }
    if (std::rename(tmp.c_str(), dataPath.c_str()) != 0) {
        std::fprintf(stderr, "bake-sh: cannot replace %s\n", dataPath.c_str());
        return 1;
    }
    return 0;
}
