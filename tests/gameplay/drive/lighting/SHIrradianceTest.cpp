// The ambient term the Lit shader draws, checked against the irradiance the nine coefficients
// stand for: E(n) / pi = sum over l of (A_l / pi) sum over m of c_lm Y_lm(n), with
// A = pi, 2 pi / 3, pi / 4 and the real basis below, written from its polynomials. The
// shader's own ShadeSH runs on GL (taken out of Lit.glsl, so the test cannot copy it) on
// coefficients packed by the lighting manager. Needs a display (xvfb-run); skips without one.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "engine/render/GLRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Window.h"
#include "gameplay/drive/lighting/PBRManager.h"

namespace {

using engine::Vec3;
using engine::Vec4;

constexpr double kPi = 3.14159265358979323846;

// The real basis with the packing's signs: the odd-m terms of bands 1 and 2 are negated.
double Basis(int i, Vec3 n) {
    const double x = n.x, y = n.y, z = n.z;
    const double k1 = std::sqrt(3 / (4 * kPi)), k2 = std::sqrt(15 / (4 * kPi));
    switch (i) {
        case 0:
            return 1 / (2 * std::sqrt(kPi));
        case 1:
            return -k1 * y;
        case 2:
            return k1 * z;
        case 3:
            return -k1 * x;
        case 4:
            return k2 * x * y;
        case 5:
            return -k2 * y * z;
        case 6:
            return std::sqrt(5 / (16 * kPi)) * (3 * z * z - 1);
        case 7:
            return -k2 * x * z;
        default:
            return std::sqrt(15 / (16 * kPi)) * (x * x - y * y);
    }
}

double IrradianceOverPi(const std::vector<Vec3>& c, Vec3 n, int channel) {
    static const int band[9] = {0, 1, 1, 1, 2, 2, 2, 2, 2};
    static const double aOverPi[3] = {1.0, 2.0 / 3.0, 1.0 / 4.0};
    double e = 0;
    for (int i = 0; i < 9; ++i) e += aOverPi[band[i]] * c[static_cast<size_t>(i)][channel] * Basis(i, n);
    return e;
}

// The function text "vec3 ShadeSH(vec3 n) { ... }" of a shader source, braces matched.
std::string ExtractFunction(const std::string& src, const std::string& head) {
    const size_t at = src.find(head);
    if (at == std::string::npos) return {};
    int depth = 0;
    for (size_t i = src.find('{', at); i < src.size(); ++i) {
        if (src[i] == '{') ++depth;
        if (src[i] == '}' && --depth == 0) return src.substr(at, i + 1 - at);
    }
    return {};
}

class SHIrradianceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!std::getenv("DISPLAY")) return;
        engine::WindowConfig cfg;
        cfg.width = 16;
        cfg.height = 16;
        cfg.hidden = true;
        cfg.vsync = false;
        window_ = engine::Window::Create(cfg).release();
        if (window_) renderer_ = new engine::GLRenderer(*window_);
    }
    static void TearDownTestSuite() {
        delete renderer_;
        delete window_;
        renderer_ = nullptr;
        window_ = nullptr;
    }
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: pixel tests need X (run under xvfb-run)";
        ASSERT_TRUE(renderer_) << "a display but no OpenGL 3.3 context";
    }

    // A full-screen pass that writes half of ShadeSH(_Probe) (the target holds 0 to 1).
    static std::shared_ptr<engine::Shader> ProbeShader() {
        auto lit = engine::Shader::Find("Lit");
        if (!lit) return nullptr;
        const std::string fn = ExtractFunction(lit->Source(), "vec3 ShadeSH(vec3 n)");
        if (fn.empty()) return nullptr;
        std::ostringstream s;
        s << "//! queue overlay\n//! blend off\n//! zwrite off\n//! ztest always\n//! cull off\n";
        for (const char* u : {"Ar", "Ag", "Ab", "Br", "Bg", "Bb", "C"})
            s << "uniform vec4 _RuzizoSH" << u << ";\n";
        s << "uniform vec4 _Probe;\n"
             "#ifdef VERTEX\nin vec3 inPosition;\nvoid main() { gl_Position = vec4(inPosition.xy, 0.0, 1.0); "
             "}\n"
             "#endif\n#ifdef FRAGMENT\nout vec4 fragColor;\n"
          << fn << "\nvoid main() { fragColor = vec4(ShadeSH(normalize(_Probe.xyz)) * 0.5, 1.0); }\n#endif\n";
        return engine::Shader::Parse("SHProbe", s.str());
    }

    static engine::Window* window_;
    static engine::GLRenderer* renderer_;
};
engine::Window* SHIrradianceTest::window_ = nullptr;
engine::GLRenderer* SHIrradianceTest::renderer_ = nullptr;

TEST_F(SHIrradianceTest, TheShaderAmbientIsTheIrradianceOfTheNineCoefficients) {
    // Every band set, L2,0 among them, with results inside what the target can hold.
    const std::vector<Vec3> c = {{2.0f, 2.2f, 2.5f},  {0.3f, -0.2f, 0.4f},   {-0.25f, 0.35f, 0.2f},
                                 {0.2f, 0.3f, -0.3f}, {0.5f, -0.4f, 0.3f},   {-0.3f, 0.45f, 0.25f},
                                 {0.9f, -0.6f, 0.5f}, {0.35f, 0.2f, -0.45f}, {-0.4f, 0.3f, 0.5f}};
    std::vector<Vec4> packed;
    DriveGame::PBRManager::FillSHMaterialVectors(c, packed);
    ASSERT_EQ(packed.size(), 7u);
    static const char* names[7] = {"_RuzizoSHAr", "_RuzizoSHAg", "_RuzizoSHAb", "_RuzizoSHBr",
                                   "_RuzizoSHBg", "_RuzizoSHBb", "_RuzizoSHC"};
    engine::GLRenderer& r = *renderer_;
    r.Globals().Clear();
    for (size_t i = 0; i < 7; ++i) r.Globals().SetVector(names[i], packed[i]);

    auto shader = ProbeShader();
    ASSERT_TRUE(shader) << "Lit.glsl has no ShadeSH(vec3 n)";
    engine::Material probe(shader, "probe");
    auto target = engine::RenderTexture::Create(1, 1, false);

    const Vec3 normals[] = {{1, 0, 0},
                            {-1, 0, 0},
                            {0, 1, 0},
                            {0, -1, 0},
                            {0, 0, 1},
                            {0, 0, -1},
                            {1, 1, 1},
                            {-0.3f, 0.8f, -0.52f},
                            {0.6f, -0.64f, 0.48f},
                            {-0.7f, -0.1f, 0.7f}};
    for (Vec3 n : normals) {
        n = n.Normalized();
        probe.SetVector("_Probe", {n.x, n.y, n.z, 0});
        r.BeginFrame();
        r.Blit(nullptr, target, probe, 0);
        engine::Image img;
        ASSERT_TRUE(r.ReadPixels(target, img));
        r.EndFrame();
        for (int ch = 0; ch < 3; ++ch) {
            const double want = IrradianceOverPi(c, n, ch);
            ASSERT_GT(want, 0.02) << "the fixture must stay inside the target's range";
            ASSERT_LT(want, 1.98);
            const double got = img.At(0, 0)[static_cast<size_t>(ch)] / 255.0 * 2.0;
            EXPECT_NEAR(got, want, 0.01)
                << "normal (" << n.x << ", " << n.y << ", " << n.z << ") channel " << ch;
        }
    }
}

}  // namespace
