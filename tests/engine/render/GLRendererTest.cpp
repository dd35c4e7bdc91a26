// Pixel tests of the GL backend. They need a display (CI runs them under xvfb-run,
// with Mesa's software GL) and skip without one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Window.h"

namespace engine {
namespace {

using Pixel = std::array<uint8_t, 4>;
constexpr int kSize = 64;

// A triangle seen from a camera at the origin looking down +Z, at depth z, around
// (cx, cy), wound clockwise (or not) as the camera sees it.
std::shared_ptr<Mesh> Triangle(float cx, float cy, float z, float r, bool clockwise = true) {
    auto m = std::make_shared<Mesh>("triangle");
    m->SetVertices({{cx - r, cy - r, z}, {cx - r, cy + r, z}, {cx + r, cy + r, z}});
    m->SetUVs({{0, 0}, {0, 1}, {1, 1}});
    m->SetTriangles(clockwise ? std::vector<uint32_t>{0, 1, 2} : std::vector<uint32_t>{0, 2, 1});
    return m;
}

// An upright square, uv (0, 0) at its lower-left corner.
std::shared_ptr<Mesh> Quad(float cx, float cy, float z, float r) {
    auto m = std::make_shared<Mesh>("quad");
    m->SetVertices({{cx - r, cy - r, z}, {cx - r, cy + r, z}, {cx + r, cy + r, z}, {cx + r, cy - r, z}});
    m->SetNormals(std::vector<Vec3>(4, {0, 0, -1}));
    m->SetUVs({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    m->SetTriangles({0, 1, 2, 0, 2, 3});
    return m;
}

std::shared_ptr<Mesh> Cube() {
    auto m = std::make_shared<Mesh>("cube");
    std::vector<Vec3> v, n;
    std::vector<uint32_t> t;
    const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vec3& f : normals) {
        // The face's right and up as seen from outside, looking along -f, so the corners
        // below (lower-left, upper-left, upper-right, lower-right) wind clockwise.
        Vec3 up = std::fabs(f.y) > 0.5f ? Vec3{0, 0, 1} : Vec3{0, 1, 0};
        Vec3 right = Vec3::Cross(f, up);
        uint32_t b = static_cast<uint32_t>(v.size());
        for (Vec3 c : {f - right - up, f - right + up, f + right + up, f + right - up}) {
            v.push_back(c * 0.5f);
            n.push_back(f);
        }
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) t.push_back(b + i);
    }
    m->SetVertices(v);
    m->SetNormals(n);
    m->SetTriangles(t);
    return m;
}

bool Near(Pixel p, Pixel q, int tol = 3) {
    for (int i = 0; i < 4; i++)
        if (std::abs(p[i] - q[i]) > tol) return false;
    return true;
}

std::string Str(Pixel p) {
    return "(" + std::to_string(p[0]) + ", " + std::to_string(p[1]) + ", " + std::to_string(p[2]) + ", " +
           std::to_string(p[3]) + ")";
}

#define EXPECT_PIXEL_TOL(img, x, y, r, g, b, a, tol)             \
    EXPECT_PRED3(Near, (img).At(x, y), (Pixel{r, g, b, a}), tol) \
        << "at " << (x) << ", " << (y) << ": " << Str((img).At(x, y))
#define EXPECT_PIXEL(img, x, y, r, g, b, a) EXPECT_PIXEL_TOL(img, x, y, r, g, b, a, 3)

class GLRendererTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!std::getenv("DISPLAY")) return;
        WindowConfig cfg;
        cfg.width = 90;
        cfg.height = 160;
        cfg.vsync = false;
        window_ = Window::Create(cfg).release();
        if (window_) renderer_ = new GLRenderer(*window_);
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
        r().SetInvertCulling(false);
        r().SetSkybox(nullptr);
        r().Globals().Clear();
        r().BeginFrame();
        camera.fieldOfView = 90;
        camera.nearClip = 0.5f;
        camera.farClip = 100;
        camera.clearFlags = ClearFlags::SolidColor;
        camera.backgroundColor = Color(0, 0, 0, 1);
        camera.target = target;
    }
    void TearDown() override {
        if (renderer_) r().EndFrame();
    }
    GLRenderer& r() { return *renderer_; }

    std::shared_ptr<Material> Unlit(Color c) {
        auto m = std::make_shared<Material>(Shader::Find("Unlit"), "unlit");
        m->SetColor("_Color", c);
        return m;
    }
    void Submit(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat, Mat4 model = Mat4::Identity()) {
        DrawItem d;
        d.mesh = std::move(mesh);
        d.material = std::move(mat);
        d.model = model;
        r().Submit(std::move(d));
    }
    Image Draw() {
        r().RenderCamera(camera);
        Image img;
        EXPECT_TRUE(r().ReadPixels(target, img));
        return img;
    }

    static Window* window_;
    static GLRenderer* renderer_;
    std::shared_ptr<RenderTexture> target = RenderTexture::Create(kSize, kSize);
    CameraData camera;
};
Window* GLRendererTest::window_ = nullptr;
GLRenderer* GLRendererTest::renderer_ = nullptr;

// Image rows run top first: (x, y) below is from the top-left corner.
TEST_F(GLRendererTest, ClockwiseTrianglesShowAndCounterClockwiseOnesAreCulled) {
    Submit(Triangle(-2.5f, 0, 5, 2), Unlit(Color(1, 0, 0)));
    Submit(Triangle(2.5f, 0, 5, 2, false), Unlit(Color(0, 1, 0)));
    Image img = Draw();
    EXPECT_PIXEL(img, 14, 30, 255, 0, 0, 255);  // left half: inside the clockwise triangle
    EXPECT_PIXEL(img, 46, 30, 0, 0, 0, 255);    // right half: the other one is culled
    // Above-left corner of the triangle is filled, below-right is not: the image is upright.
    EXPECT_PIXEL(img, 8, 20, 255, 0, 0, 255);
    EXPECT_PIXEL(img, 22, 42, 0, 0, 0, 255);
}

TEST_F(GLRendererTest, MirroringModelsFlipTheWindingForTheirDraw) {
    // The road's start cap: the same triangle with scale (1, 1, -1) in its own plane
    // lands on the same pixels but faces the other way, so it is culled ...
    Submit(Triangle(0, 0, 0, 2), Unlit(Color(1, 0, 0)),
           Mat4::Translate({-2.5f, 0, 5}) * Mat4::Scale({1, 1, -1}));
    // ... while a triangle mirrored left-right turns counter-clockwise on screen and is
    // still drawn, because its front face was flipped with it.
    Submit(Triangle(0, 0, 0, 2), Unlit(Color(0, 1, 0)),
           Mat4::Translate({2.5f, 0, 5}) * Mat4::Scale({-1, 1, 1}));
    Image img = Draw();
    EXPECT_PIXEL(img, 14, 30, 0, 0, 0, 255);
    EXPECT_PIXEL(img, 50, 30, 0, 255, 0, 255);
    // Mirrored: its filled corner is now the upper right.
    EXPECT_PIXEL(img, 56, 20, 0, 255, 0, 255);
    EXPECT_PIXEL(img, 38, 38, 0, 0, 0, 255);

    r().SetInvertCulling(true);
    img = Draw();
    EXPECT_PIXEL(img, 14, 30, 255, 0, 0, 255);
    EXPECT_PIXEL(img, 50, 30, 0, 0, 0, 255);
}

TEST_F(GLRendererTest, PixelsLandWhereTheCameraProjectsThem) {
    camera.position = {1, 2, -3};
    camera.rotation = Quat::Euler(10, 30, 0);
    Vec3 p{4, 1, 8};
    Submit(Quad(0, 0, 0, 0.15f), Unlit(Color(1, 1, 1)), Mat4::TRS(p, camera.rotation, Vec3::One()));
    Image img = Draw();
    Vec3 vp = camera.WorldToViewportPoint(p, 1);
    int x = static_cast<int>(vp.x * kSize), y = static_cast<int>((1 - vp.y) * kSize);
    ASSERT_GT(x, 2);
    ASSERT_LT(x, kSize - 2);
    EXPECT_PIXEL(img, x, y, 255, 255, 255, 255);
    EXPECT_PIXEL(img, kSize - 1 - x, kSize - 1 - y, 0, 0, 0, 255);
}

TEST_F(GLRendererTest, MaterialValueBeatsGlobalBeatsShaderDefault) {
    auto bare = std::make_shared<Material>(Shader::Find("Unlit"));
    Submit(Quad(-2.5f, 0, 5, 1), bare);
    Image img = Draw();
    EXPECT_PIXEL(img, 16, 32, 255, 255, 255, 255);  // the shader's default: white

    r().Globals().SetColor("_Color", Color(0, 1, 0));
    Submit(Quad(2.5f, 0, 5, 1), Unlit(Color(0, 0, 1)));
    img = Draw();
    EXPECT_PIXEL(img, 16, 32, 0, 255, 0, 255);  // the global
    EXPECT_PIXEL(img, 48, 32, 0, 0, 255, 255);  // the material's own
}

TEST_F(GLRendererTest, TexturesAreUprightAndWindowed) {
    // Bottom row blue, top row red.
    auto tex = Texture::FromPixels(1, 2, {0, 0, 255, 255, 255, 0, 0, 255});
    tex->SetFilter(FilterMode::Point);
    auto m = Unlit(Color::White());
    m->SetTexture("_Texture", tex);
    Submit(Quad(0, 0, 5, 4), m);
    Image img = Draw();
    EXPECT_PIXEL(img, 32, 14, 255, 0, 0, 255);
    EXPECT_PIXEL(img, 32, 50, 0, 0, 255, 255);
    // A window on the top half only.
    m->SetVector("_Texture_ST", {1, 0.5f, 0, 0.5f});
    img = Draw();
    EXPECT_PIXEL(img, 32, 50, 255, 0, 0, 255);
}

TEST_F(GLRendererTest, ARenderImageCanBeSampledByALaterDraw) {
    auto mirror = RenderTexture::Create(16, 16);
    CameraData first = camera;
    first.target = mirror;
    first.backgroundColor = Color(1, 0.5f, 0, 1);
    r().RenderCamera(first);
    auto m = Unlit(Color::White());
    m->SetTexture("_PlanarReflectionTex", mirror);  // an unused name changes nothing
    m->SetTexture("_Texture", mirror);
    Submit(Quad(0, 0, 5, 4), m);
    Image img = Draw();
    EXPECT_PIXEL_TOL(img, 32, 32, 255, 128, 0, 255, 2);
}

TEST_F(GLRendererTest, FullScreenPassDrawsTheSourceThroughTheMaterial) {
    auto src = Texture::FromPixels(2, 1, {255, 0, 0, 255, 0, 255, 0, 255});
    src->SetFilter(FilterMode::Point);
    auto tint = Unlit(Color(1, 1, 1, 1));
    tint->SetColor("_Color", Color(0.5f, 1, 1, 1));
    r().Blit(src, target, *tint);
    EXPECT_FALSE(tint->HasProperty("_Texture"));  // the material is left as it was
    Image img;
    ASSERT_TRUE(r().ReadPixels(target, img));
    EXPECT_PIXEL_TOL(img, 10, 32, 128, 0, 0, 255, 2);
    EXPECT_PIXEL(img, 54, 32, 0, 255, 0, 255);
}

TEST_F(GLRendererTest, SkyboxCubeFacesLieWhereTheWorldSaysTheyDo) {
    std::array<std::vector<uint8_t>, 6> faces;
    const Pixel colours[6] = {{255, 0, 0, 255},   {0, 255, 255, 255}, {0, 255, 0, 255},
                              {255, 0, 255, 255}, {0, 0, 255, 255},   {255, 255, 0, 255}};
    for (int f = 0; f < 6; f++) faces[f].assign(colours[f].begin(), colours[f].end());
    auto sky = std::make_shared<Material>(Shader::Find("Skybox"), "sky");
    sky->SetTexture("_Texture", Texture::CubeFromFaces(1, faces));
    r().SetSkybox(sky);
    camera.clearFlags = ClearFlags::Skybox;
    camera.position = {100, -40, 7};  // the sky does not move with the camera
    struct Case {
        const char* name;
        Quat rotation;
        int face;
    };
    const Case cases[] = {{"forward +Z", Quat::Identity(), 4},
                          {"right +X", Quat::Euler(0, 90, 0), 0},
                          {"back -Z", Quat::Euler(0, 180, 0), 5},
                          {"up +Y", Quat::Euler(-90, 0, 0), 2},
                          {"down -Y", Quat::Euler(90, 0, 0), 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        camera.rotation = c.rotation;
        Image img = Draw();
        Pixel want = colours[c.face];
        EXPECT_PIXEL(img, 32, 32, want[0], want[1], want[2], want[3]);
    }
    // Looking forward, the +X face shows at the right edge.
    camera.rotation = Quat::Euler(0, 40, 0);
    Image img = Draw();
    EXPECT_PIXEL(img, 63, 32, 255, 0, 0, 255);
}

TEST_F(GLRendererTest, LitShaderAnswersLightAndAmbient) {
    auto lit = std::make_shared<Material>(Shader::Find("Lit"), "lit");
    lit->SetColor("_Color", Color(1, 1, 1));
    lit->SetFloat("_Roughness", 1);
    Submit(Quad(0, 0, 5, 4), lit);
    Image dark = Draw();
    EXPECT_PIXEL_TOL(dark, 32, 32, 0, 0, 0, 255, 2);  // no light, no ambient

    // Ambient as the constant spherical-harmonic term only: grey everywhere.
    float c0 = 0.5f;
    r().Globals().SetVector("_RuzizoSHAr", {0, 0, 0, c0});
    r().Globals().SetVector("_RuzizoSHAg", {0, 0, 0, c0});
    r().Globals().SetVector("_RuzizoSHAb", {0, 0, 0, c0});
    Image ambient = Draw();
    EXPECT_PIXEL_TOL(ambient, 32, 32, 128, 128, 128, 255, 6);

    // A light from the camera's side brightens it; one from behind does not.
    r().Globals().SetVector("_LightColor", {1, 1, 1, 0});
    r().Globals().SetVector("_LightDirection", {0, 0, -1, 0});
    Image front = Draw();
    EXPECT_GT(front.At(32, 32)[0], 240);
    r().Globals().SetVector("_LightDirection", {0, 0, 1, 0});
    Image back = Draw();
    EXPECT_PIXEL_TOL(back, 32, 32, 128, 128, 128, 255, 6);

    // Fog takes over past its end distance.
    r().Globals().SetColor("_FogColor", Color(0, 0, 1));
    r().Globals().SetVector("_FogRange", {1, 2, 0, 0});
    Image fog = Draw();
    EXPECT_PIXEL(fog, 32, 32, 0, 0, 255, 255);
}

TEST_F(GLRendererTest, ParticlesAreCameraFacingQuads) {
    ParticleSystem::Settings s;
    s.rateOverTime = 0;
    s.startSpeed = {0, 0};
    s.shapeRadius = 0;
    s.startSize = {2, 2};
    s.startColor = Color(0, 1, 0, 1);
    ParticleSystem ps(s);
    ps.Play();
    ps.Emit(1);
    auto mesh = std::make_shared<Mesh>("particles");
    ps.BuildMesh(*mesh);
    auto mat = std::make_shared<Material>(Shader::Find("ParticleAdditive"), "spark");
    mat->SetColor("_TintColor", Color(1, 1, 1, 0.5f));  // each draw adds half its colour
    camera.rotation = Quat::Euler(0, 0, 30);            // a rolled camera still sees a square
    Submit(mesh, mat, ps.DrawMatrix(Mat4::Translate({0, 0, 5})));
    Image once = Draw();
    EXPECT_PIXEL_TOL(once, 32, 32, 0, 128, 0, 255, 2);
    Submit(mesh, mat, ps.DrawMatrix(Mat4::Translate({0, 0, 5})));
    Image twice = Draw();
    EXPECT_PIXEL(twice, 32, 32, 0, 255, 0, 255);
    // The quad is 2 wide at depth 5: it reaches 0.2 of the half-view from the centre in
    // every direction, whatever the roll.
    EXPECT_PIXEL(twice, 32, 26, 0, 255, 0, 255);
    EXPECT_PIXEL(twice, 37, 32, 0, 255, 0, 255);
    EXPECT_PIXEL(twice, 32, 2, 0, 0, 0, 255);
}

TEST_F(GLRendererTest, EveryShippedShaderCompiles) {
    LogCapture log;
    for (const auto& e : std::filesystem::directory_iterator(Shader::SearchDir())) {
        if (e.path().extension() != ".glsl") continue;
        auto mat = std::make_shared<Material>(Shader::Find(e.path().stem().string()));
        ASSERT_TRUE(mat->GetShader()) << e.path();
        Submit(Triangle(0, 0, 5, 1), mat);
    }
    Draw();
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << (log.Lines().empty() ? "" : log.Lines()[0].text);
}

TEST_F(GLRendererTest, BrokenShaderIsReportedOnceAndDrawsNothing) {
    LogCapture log;
    auto bad = std::make_shared<Material>(Shader::Parse("Broken", "void main() { this is not glsl }"));
    Submit(Triangle(0, 0, 5, 2), bad);
    Image img = Draw();
    Draw();
    EXPECT_PIXEL(img, 32, 32, 0, 0, 0, 255);
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);  // vertex and fragment, the first time only
    EXPECT_TRUE(log.Contains("'Broken' pass 0"));
}

TEST_F(GLRendererTest, MeshesUpdatedAtRunTimeAreUploadedAgain) {
    auto m = Triangle(-2.5f, 0, 5, 2);
    Submit(m, Unlit(Color(1, 1, 1)));
    Image before = Draw();
    m->SetVertices(Triangle(2.5f, 0, 5, 2)->Vertices());
    Image after = Draw();
    EXPECT_PIXEL(before, 14, 30, 255, 255, 255, 255);
    EXPECT_PIXEL(after, 14, 30, 0, 0, 0, 255);
    EXPECT_PIXEL(after, 46, 30, 255, 255, 255, 255);
}

TEST_F(GLRendererTest, ScreenFrameReadsBackAndSavesAsPng) {
    auto lit = std::make_shared<Material>(Shader::Find("Lit"), "paint");
    lit->SetColor("_Color", Color(0.9f, 0.2f, 0.1f));
    lit->SetFloat("_Metallic", 0.3f);
    lit->SetFloat("_Roughness", 0.4f);
    r().Globals().SetVector("_LightColor", {1, 1, 1, 0});
    r().Globals().SetVector("_LightDirection", Vec4{-0.4f, 0.8f, -0.45f, 0});
    r().Globals().SetColor("_AmbientColor", Color(0.15f, 0.15f, 0.2f));
    Submit(Cube(), lit, Mat4::TRS({0, 0, 3}, Quat::Euler(25, 40, 0), {1.2f, 1.2f, 1.2f}));
    CameraData screen = camera;
    screen.target = nullptr;
    screen.fieldOfView = 60;
    screen.backgroundColor = Color(0.1f, 0.1f, 0.15f);
    r().RenderCamera(screen);
    Image frame;
    ASSERT_TRUE(r().ReadPixels(nullptr, frame));
    ASSERT_EQ(frame.Width(), r().ScreenWidth());
    ASSERT_EQ(frame.Height(), r().ScreenHeight());
    EXPECT_PIXEL(frame, 2, 2, 26, 26, 38, 255);  // background at the corner
    Pixel centre = frame.At(frame.Width() / 2, frame.Height() / 2);
    EXPECT_GT(centre[0], centre[2] + 40) << Str(centre);  // the red cube in the middle
    std::string path = (std::filesystem::temp_directory_path() / "dg_render_lit_cube.png").string();
    EXPECT_TRUE(frame.SavePng(path));
    window_->Present();
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A slanted edge drawn into a multisampled image comes back with in-between shades along it;
// into a one-sample image every pixel is either the triangle or the background.
TEST_F(GLRendererTest, MultisampledImagesSmoothEdges) {
    if (r().MultisampleSamples() < 2) GTEST_SKIP() << "this driver draws no multisampled images";
    auto count = [&](int samples) {
        camera.target = RenderTexture::Create(kSize, kSize, true, samples);
        Submit(Triangle(0.3f, 0.1f, 5, 3), Unlit(Color(1, 1, 1)));
        Image img;
        r().RenderCamera(camera);
        EXPECT_TRUE(r().ReadPixels(camera.target, img));
        int between = 0;
        for (int y = 0; y < kSize; y++)
            for (int x = 0; x < kSize; x++)
                if (img.At(x, y)[0] > 8 && img.At(x, y)[0] < 247) between++;
        r().EndFrame();
        r().BeginFrame();
        return between;
    };
    EXPECT_EQ(count(1), 0);
    EXPECT_GT(count(r().MultisampleSamples()), kSize / 2);
}

// Where the screen's picture has one sample, the smoothing pass gives a slanted edge
// in-between shades along it and leaves flat parts and upright edges as they were.
TEST_F(GLRendererTest, EdgeSmoothingBlendsSlantedEdgesOnly) {
    if (!r().ScreenEdgeSmoothing()) GTEST_SKIP() << "this driver multisamples the screen's picture";
    EXPECT_EQ(r().ScreenSamples(), 1);
    // Upright on its left, level at its top, slanted between.
    Submit(Triangle(0.3f, 0.1f, 5, 3), Unlit(Color(1, 1, 1)));
    r().RenderCamera(camera);
    auto smoothed = RenderTexture::Create(kSize, kSize);
    r().SmoothEdges(target, smoothed);
    Image before, after;
    ASSERT_TRUE(r().ReadPixels(target, before));
    ASSERT_TRUE(r().ReadPixels(smoothed, after));
    // Same colour over rows y - 5 ... y + 5 of column x, or over columns x - 5 ... x + 5 of row y.
    auto uprightRun = [&](int x, int y, int dx, int dy) {
        for (int k = -5; k <= 5; k++)
            if (before.At(x + k * dx, y + k * dy) != before.At(x, y)) return false;
        return true;
    };
    int between = 0, changedFlat = 0, changedUpright = 0;
    for (int y = 6; y + 6 < kSize; y++)
        for (int x = 6; x + 6 < kSize; x++) {
            const uint8_t v = after.At(x, y)[0];
            if (v > 8 && v < 247) between++;
            if (Near(after.At(x, y), before.At(x, y), 1)) continue;
            bool flat = true;  // the pixel and its eight neighbours are one colour
            for (int dy = -1; dy <= 1; dy++)
                for (int dx = -1; dx <= 1; dx++) flat = flat && before.At(x + dx, y + dy) == before.At(x, y);
            if (flat) changedFlat++;
            bool vertical =
                uprightRun(x - 1, y, 0, 1) && uprightRun(x, y, 0, 1) && uprightRun(x + 1, y, 0, 1);
            bool level = uprightRun(x, y - 1, 1, 0) && uprightRun(x, y, 1, 0) && uprightRun(x, y + 1, 1, 0);
            if (vertical || level) changedUpright++;
        }
    EXPECT_GT(between, kSize / 2);
    EXPECT_EQ(changedFlat, 0);
    EXPECT_EQ(changedUpright, 0);
}

}  // namespace
}  // namespace engine
