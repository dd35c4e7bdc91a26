// Meshes, materials and textures loaded as assets by resource path.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/Image.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {
namespace {

// Gives each test an assets folder of its own on disk. The assets root, the resource cache and the
// shader search folder are shared by the whole process, so what is changed here has to be put back
// for the tests that follow.
class RenderAssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        oldRoot = Resources::AssetsRoot();
        // The process id keeps test processes running side by side out of each other's files.
        // Tests within one process reuse the same path, which is why the folder is deleted after
        // each.
        root = std::filesystem::temp_directory_path() / ("dg_render_assets_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "Resources" / "Road");
        Resources::SetAssetsRoot(root.string());
        // Shaders still come from the project's real assets, since the temporary root holds none
        // and the materials below name "Lit".
        Shader::SetSearchDir(std::string(DG_ASSETS_DIR) + "/Resources/Shaders");
        // Loaded assets are cached by path, so without this an earlier test's result could answer
        // for a file under the new root.
        Resources::ClearCache();
    }
    void TearDown() override {
        Resources::ClearCache();
        Resources::SetAssetsRoot(oldRoot);
        Shader::SetSearchDir("");
        std::filesystem::remove_all(root);
    }
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the next load. Folders are not created here; "Road" comes from SetUp.
    void Write(const std::string& rel, const std::string& text) {
        std::ofstream(root / "Resources" / rel) << text;
    }
    std::string oldRoot;
    std::filesystem::path root;
};

TEST_F(RenderAssetsTest, MeshFileRoundTrips) {
    Mesh m;
    // Colours are left unset on purpose, to check that a missing list loads as empty. The odd 0.5
    // depth shows up again in the bounds.
    m.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0.5f}});
    m.SetNormals(std::vector<Vec3>(4, {0, 1, 0}));
    m.SetUVs({{0, 0}, {0, 1}, {1, 0}, {1, 1}});
    m.SetTriangles({0, 1, 2});
    m.SetTriangles({1, 3, 2}, 1);
    // Written with its extension but loaded without it: the resource path is the file's path under
    // Resources minus the ending.
    Write("Road/straight.mesh", m.ToJson().dump());
    auto loaded = Resources::Load<Mesh>("Road/straight");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Vertices(), m.Vertices());
    EXPECT_EQ(loaded->Normals(), m.Normals());
    EXPECT_EQ(loaded->UVs(), m.UVs());
    EXPECT_TRUE(loaded->Colors().empty());
    EXPECT_EQ(loaded->SubMeshCount(), 2);
    EXPECT_EQ(loaded->Triangles(1), m.Triangles(1));
    EXPECT_EQ(loaded->resourcePath, "Road/straight");
    EXPECT_EQ(loaded->GetBounds().Max(), Vec3(1, 1, 0.5f));
}

TEST_F(RenderAssetsTest, MalformedMeshesAreRefusedWithTheReason) {
    struct Case {
        const char* json;
        const char* error;
    };
    // Each row breaks one rule. With a single vertex only index 0 is valid, so a 1 runs past the
    // end. 4294967296 is 2 to the power 32, which cut down to 32 bits would become 0 and pass as a
    // good index.
    const Case cases[] = {
        {R"([1, 2])", "JSON object"},
        {R"({"vertices": [[0, 0]]})", "3 numbers"},
        {R"({"vertices": [[0, 0, "x"]]})", "must be numbers"},
        {R"({"vertices": [[0, 0, 0]], "normals": [[0, 1, 0], [0, 1, 0]]})", "normal count"},
        {R"({"vertices": [[0, 0, 0]], "submeshes": [[0, 0, 1]]})", "indexes past"},
        {R"({"vertices": [[0, 0, 0]], "submeshes": [[0, 0]]})", "whole triangles"},
        {R"({"vertices": [[0, 0, 0]], "submeshes": [[0, -1, 0]]})", "bad index"},
        {R"({"vertices": [[0, 0, 0]], "submeshes": [[0, 4294967296, 0]]})", "bad index"},
        {R"({"vertices": [], "triangles": []})", "unknown key \"triangles\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        std::string error;
        // A refusal is a null result plus a message. Matching a fragment leaves the rest of the
        // wording free to change.
        EXPECT_EQ(Mesh::FromJson(Json::parse(c.json), &error), nullptr);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    LogCapture log;
    // Text that is not JSON never gets as far as FromJson, so this case goes through a file and
    // its reason is looked for in the log.
    Write("Road/broken.mesh", "{ not json");
    EXPECT_EQ(Resources::Load<Mesh>("Road/broken"), nullptr);
    EXPECT_TRUE(log.Contains("broken.mesh is not valid JSON"));
}

TEST_F(RenderAssetsTest, MaterialFileSetsShaderQueueAndEveryKindOfValue) {
    Image px(1, 1);
    px.Pixels() = {10, 20, 30, 255};
    // The picture must exist before the material is loaded, because the material resolves its
    // texture while loading.
    ASSERT_TRUE(px.SavePng((root / "Resources" / "Road" / "asphalt.png").string()));
    Write("Road/road.mat", R"({ "shader": "Lit", "queue": 2100, "properties": {
        "_Color": [1, 0.5, 0.25], "_Metallic": 0.8, "_Tint": "#FF000080",
        "_Texture": { "asset": "Road/asphalt" }, "_Texture_ST": [1, 4, 0, 0.5] } })");
    auto m = Resources::Load<Material>("Road/road");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->GetShader()->Name(), "Lit");
    EXPECT_EQ(m->Queue(), 2100);
    // Three numbers make a colour with alpha 1; the fourth is optional.
    EXPECT_EQ(m->GetColor("_Color"), Color(1, 0.5f, 0.25f, 1));
    EXPECT_FLOAT_EQ(m->GetFloat("_Metallic"), 0.8f);
    // The last two hex digits are alpha: 80 is 128, so about 0.502.
    EXPECT_NEAR(m->GetColor("_Tint").a, 128 / 255.0f, 1e-3f);
    EXPECT_EQ(m->GetTextureScale("_Texture"), Vec2(1, 4));
    ASSERT_TRUE(m->GetTexture("_Texture"));
    // Pointer equality: the material and a direct load share one cached texture.
    EXPECT_EQ(m->GetTexture("_Texture"), Resources::Load<Texture>("Road/asphalt"));
    EXPECT_EQ(m->GetTexture("_Texture")->GetPixel(0, 0)[1], 20);
}

TEST_F(RenderAssetsTest, MalformedMaterialsAreRefusedWithTheReason) {
    struct Case {
        const char* json;
        const char* error;
    };
    // Names that climb out of the folder with "../" are expected to fail just like names that do
    // not exist. Errors inside "properties" should name the offending property, as the "_Color"
    // row checks.
    const Case cases[] = {
        {R"({"properties": {}})", "must name a shader"},
        {R"({"shader": "NoSuchShader"})", "unknown shader \"NoSuchShader\""},
        {R"({"shader": "../../Shaders/Lit"})", "unknown shader"},
        {R"({"shader": "Lit", "queue": 1.5})", "whole number"},
        {R"({"shader": "Lit", "colour": [1, 1, 1]})", "unknown key \"colour\""},
        {R"({"shader": "Lit", "properties": {"_Color": [1, 1]}})", "\"_Color\": expected a number"},
        {R"({"shader": "Lit", "properties": {"_Color": [1, 1, "x"]}})", "expected numbers"},
        {R"({"shader": "Lit", "properties": {"_Tint": "red"}})", "#RRGGBB"},
        {R"({"shader": "Lit", "properties": {"_Texture": {"asset": "Road/none"}}})", "could not be loaded"},
        {R"({"shader": "Lit", "properties": {"_Texture": {"asset": "../../etc/passwd"}}})",
         "could not be loaded"},
    };
    LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        std::string error;
        EXPECT_EQ(Material::FromJson(Json::parse(c.json), &error), nullptr);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    EXPECT_EQ(Resources::Load<Material>("Road/none"), nullptr);
    EXPECT_TRUE(log.Contains("no file for \"Road/none\""));
}

TEST_F(RenderAssetsTest, CubeMapsAreNamedByTheirSuffix) {
    // Six by one pixels, one pixel for each face of the cube. The ".cube" part selects the kind
    // and, like the extension, is left out of the path when loading.
    Image strip(6, 1);
    ASSERT_TRUE(strip.SavePng((root / "Resources" / "Road" / "sky.cube.png").string()));
    auto sky = Resources::Load<Texture>("Road/sky");
    ASSERT_TRUE(sky);
    EXPECT_EQ(sky->Kind(), TextureKind::Cube);
}

}  // namespace
}  // namespace engine
