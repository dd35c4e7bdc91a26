// The sky baker (tools/bake-sh) run on skies whose irradiance is known in closed form: a
// radiance a + b * d (d a direction component) gives E(n) / pi = a + (2/3) b n, and a + b z^2
// gives a + b / 3 + (b / 12)(3 n_z^2 - 1). The baked coefficients, summed with the packing's
// basis, must give those values; a wrong face orientation or basis sign would not.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/render/Image.h"

#ifdef DG_BAKE_SH

namespace {

namespace fs = std::filesystem;
// Paints a synthetic sky into a cube strip PNG, runs the baker on it as a shell command, and
// compares the irradiance rebuilt from the coefficients in the JSON file with a closed-form
// answer. WriteSky makes the picture, Bake runs the tool and returns the parsed file, and EOverPi
// with Basis turns coefficients back into a value for one normal. Both tests work in the fixture's
// scratch directory, where Bake must run before anything that needs Sky.cube.png or Sky.json.
constexpr double kPi = 3.14159265358979323846;

using Radiance = std::function<double(double, double, double)>;

// A cube-map strip of the radiance, faces laid out as GL looks them up.
void WriteSky(const fs::path& file, const Radiance& radiance, int size = 32) {
    engine::Image img(size * 6, size);
    for (int face = 0; face < 6; ++face)
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // Samples sit at texel centres: with size 32, x = 0 gives a = -0.96875 and x = 31
                // gives 0.96875, so none lies on the edge shared by two faces.
                const double a = 2.0 * (x + 0.5) / size - 1, b = 2.0 * (y + 0.5) / size - 1;
                double d[3];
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
                // The point on the cube's face is scaled to unit length, because the closed forms
                // hold for unit directions only.
                const double len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
                const double v = radiance(d[0] / len, d[1] / len, d[2] / len);
                // The faces share each image row, so a row is six faces wide: size 32, face 2, x
                // 5, y 1 is pixel 192 + 64 + 5 = 261, byte 1044.
                uint8_t* p =
                    img.Pixels().data() + (static_cast<size_t>(y) * img.Width() + face * size + x) * 4;
                // The radiance has to stay within 0 to 1 or the cast to a byte would wrap.
                // Rounding costs at most half of 1/255, about 0.002, well inside the 0.01
                // tolerance of the comparison.
                p[0] = p[1] = p[2] = static_cast<uint8_t>(std::lround(v * 255));
                p[3] = 255;
            }
    ASSERT_TRUE(img.SavePng(file.string()));
}

// Real spherical harmonics: i = 0 is constant, 1 to 3 are linear and 4 to 8 quadratic. The order
// and the minus signs must match the packing the baker writes, and the direction must have unit
// length.
double Basis(int i, double x, double y, double z) {
    const double k1 = std::sqrt(3 / (4 * kPi)), k2 = std::sqrt(15 / (4 * kPi));
    const double v[9] = {1 / (2 * std::sqrt(kPi)),
                         -k1 * y,
                         k1 * z,
                         -k1 * x,
                         k2 * x * y,
                         -k2 * y * z,
                         std::sqrt(5 / (16 * kPi)) * (3 * z * z - 1),
                         -k2 * x * z,
                         std::sqrt(15 / (16 * kPi)) * (x * x - y * y)};
    return v[i];
}

class SkyBakeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side apart. Tests within one process
        // reuse the name, which works because TearDown removes the directory in between.
        dir = fs::temp_directory_path() / ("dg_skybake_" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    int Run(const std::string& args) {
        // Only the program's path is quoted here; callers quote the paths inside args themselves.
        const std::string cmd = std::string("\"") + DG_BAKE_SH + "\" " + args + " > /dev/null 2>&1";
        const int rc = std::system(cmd.c_str());
        // std::system returns a wait status, not the exit code. A run that did not exit normally
        // gives -1, which matches none of the expected codes 0, 1 and 2.
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }
    // Bakes the sky into a lighting file and reads back its nine coefficients.
    nlohmann::json Bake(const Radiance& radiance) {
        WriteSky(dir / "Sky.cube.png", radiance);
        // The temporary stream closes at the end of this statement, so the whole file is on disk
        // before the tool opens it.
        std::ofstream(dir / "Sky.json") << R"({"environmentMap": {"asset": "X/Sky"}, "gamma": 2.2})";
        EXPECT_EQ(Run("--cube \"" + (dir / "Sky.cube.png").string() + "\" --data \"" +
                      (dir / "Sky.json").string() + "\""),
                  0);
        std::ifstream in(dir / "Sky.json");
        nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
        EXPECT_EQ(j.value("gamma", 0.0), 2.2) << "the other fields stay";
        return j;
    }
    static double EOverPi(const nlohmann::json& c, double x, double y, double z) {
        // The cosine lobe's weight per band, divided by pi: 1, then 2/3 three times, then 1/4 five
        // times. For the uniform 0.6 sky, coefficient 0 is about 2.127 and its basis value about
        // 0.2821, which gives 0.6 again. Only the first channel is read, since the skies are grey.
        static const double aOverPi[9] = {1, 2.0 / 3, 2.0 / 3, 2.0 / 3, 0.25, 0.25, 0.25, 0.25, 0.25};
        double e = 0;
        for (int i = 0; i < 9; ++i)
            e += aOverPi[i] * c[static_cast<size_t>(i)][0].get<double>() * Basis(i, x, y, z);
        return e;
    }

    fs::path dir;
};

TEST_F(SkyBakeTest, BakedCoefficientsGiveTheSkysIrradiance) {
    struct Case {
        const char* name;
        Radiance radiance;
        std::function<double(double, double, double)> eOverPi;
    };
    // For the band along z, the normal (0, 0, 1) expects 0.2 + 0.2 + 0.05 * 2 = 0.5, and (1, 0, 0)
    // expects 0.4 - 0.05 = 0.35.
    const Case cases[] = {
        {"uniform", [](double, double, double) { return 0.6; }, [](double, double, double) { return 0.6; }},
        {"brighter above", [](double, double y, double) { return 0.5 + 0.4 * y; },
         [](double, double y, double) { return 0.5 + 0.4 * 2 / 3 * y; }},
        {"brighter ahead", [](double, double, double z) { return 0.5 + 0.4 * z; },
         [](double, double, double z) { return 0.5 + 0.4 * 2 / 3 * z; }},
        {"brighter right", [](double x, double, double) { return 0.5 - 0.3 * x; },
         [](double x, double, double) { return 0.5 - 0.3 * 2 / 3 * x; }},
        {"a band along z", [](double, double, double z) { return 0.2 + 0.6 * z * z; },
         [](double, double, double z) { return 0.2 + 0.6 / 3 + 0.6 / 12 * (3 * z * z - 1); }},
    };
    // On the axes the xy, yz and xz terms vanish, so only the last, oblique normal shows a wrong
    // coefficient there. It has unit length: 0.36 + 0.2304 + 0.4096 = 1.
    const double normals[][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0},         {0, -1, 0},
                                 {0, 0, 1}, {0, 0, -1}, {0.6, 0.48, -0.64}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const nlohmann::json j = Bake(c.radiance);
        ASSERT_TRUE(j.contains("shCoeffs"));
        const nlohmann::json& sh = j["shCoeffs"];
        ASSERT_EQ(sh.size(), 9u);
        for (const auto& n : normals)
            EXPECT_NEAR(EOverPi(sh, n[0], n[1], n[2]), c.eOverPi(n[0], n[1], n[2]), 0.01)
                << "normal (" << n[0] << ", " << n[1] << ", " << n[2] << ")";
    }
}

TEST_F(SkyBakeTest, CheckModeRefusesStaleCoefficientsAndBadInput) {
    Bake([](double, double y, double) { return 0.5 + 0.4 * y; });
    const std::string sky = "\"" + (dir / "Sky.cube.png").string() + "\"";
    const std::string data = "\"" + (dir / "Sky.json").string() + "\"";
    EXPECT_EQ(Run("--cube " + sky + " --data " + data + " --check"), 0);
    // Only the picture is replaced, with its gradient upside down; Sky.json keeps the coefficients
    // of the first sky.
    WriteSky(dir / "Sky.cube.png", [](double, double y, double) { return 0.5 - 0.4 * y; });
    EXPECT_EQ(Run("--cube " + sky + " --data " + data + " --check"), 1)
        << "the sky changed, the data did not";
    std::ofstream(dir / "Bad.json") << "not json";
    EXPECT_EQ(Run("--cube " + sky + " --data \"" + (dir / "Bad.json").string() + "\""), 1);
    EXPECT_EQ(Run("--cube \"" + (dir / "none.png").string() + "\" --data " + data), 1);
    // Leaving out --cube is a usage error with its own code, 2, apart from the 1 for files that
    // cannot be used.
    EXPECT_EQ(Run("--data " + data), 2);
}

}  // namespace

#endif
