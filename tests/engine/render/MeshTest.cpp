/*
 * Checks the mesh container and the loading of mesh files. The first tests work on meshes in
 * memory: bounds, version, submeshes, validity and copying. The file tests write JSON text into a
 * temporary assets folder, load it through Resources, and compare the result with what
 * Mesh::FromJson makes of the same text. They change the assets root and fill the resource cache,
 * both of which outlive a single test, so the fixture puts them back afterwards.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/Mesh.h"

namespace engine {
namespace {

TEST(MeshTest, BoundsFollowTheVertices) {
    Mesh m;
    EXPECT_EQ(m.GetBounds().extents, Vec3::Zero());
    m.SetVertices({{-1, 0, 2}, {3, 4, 2}, {1, -2, 6}});
    // The three vertices are chosen so that no single one holds the whole minimum or maximum. The
    // centre is halfway between: (-1 + 3) / 2 = 1, (-2 + 4) / 2 = 1 and (2 + 6) / 2 = 4.
    EXPECT_EQ(m.GetBounds().Min(), Vec3(-1, -2, 2));
    EXPECT_EQ(m.GetBounds().Max(), Vec3(3, 4, 6));
    EXPECT_EQ(m.GetBounds().center, Vec3(1, 1, 4));
    // A rebuilt mesh (a ribbon made again at run time) gets new bounds.
    m.SetVertices({{5, 5, 5}});
    EXPECT_EQ(m.GetBounds().center, Vec3(5, 5, 5));
    EXPECT_EQ(m.GetBounds().extents, Vec3::Zero());
    m.Clear();
    EXPECT_EQ(m.VertexCount(), 0u);
    EXPECT_EQ(m.GetBounds().center, Vec3::Zero());
}

TEST(MeshTest, EveryChangeBumpsTheVersion) {
    Mesh m;
    uint64_t v = m.Version();
    // Tells whether the version moved since the last call, then remembers the new one. It has to
    // be called after each step, or a later check would also count the earlier change.
    auto changed = [&] {
        bool c = m.Version() != v;
        v = m.Version();
        return c;
    };
    m.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    EXPECT_TRUE(changed());
    m.SetNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
    EXPECT_TRUE(changed());
    m.SetUVs({{0, 0}, {0, 1}, {1, 0}});
    EXPECT_TRUE(changed());
    m.SetColors({Color::White(), Color::White(), Color::White()});
    EXPECT_TRUE(changed());
    m.SetTriangles({0, 1, 2});
    EXPECT_TRUE(changed());
    LogCapture log;
    EXPECT_FALSE(m.SetTriangles({0, 1}));  // refused: not whole triangles
    EXPECT_FALSE(changed());
    EXPECT_TRUE(log.Contains("not a multiple of 3"));
    EXPECT_EQ(m.Triangles().size(), 3u);  // the old list stays
}

TEST(MeshTest, SubmeshesKeepTheirOwnLists) {
    Mesh m;
    m.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}});
    m.SetTriangles({0, 1, 2}, 0);
    m.SetTriangles({1, 3, 2}, 1);
    EXPECT_EQ(m.SubMeshCount(), 2);
    EXPECT_EQ(m.Triangles(1), (std::vector<uint32_t>{1, 3, 2}));
    EXPECT_EQ(m.IndexCount(), 6u);
    // Asking for a submesh that does not exist gives an empty list rather than failing.
    EXPECT_TRUE(m.Triangles(7).empty());
    EXPECT_TRUE(m.IsValid());
}

TEST(MeshTest, ValidityIsCheckedAcrossLists) {
    struct Case {
        const char* name;
        // List lengths to set against the three vertices each case gets. An optional list must be
        // either empty or exactly as long as the vertices.
        size_t normals, uvs, colors;
        std::vector<uint32_t> tris;
        bool valid;
        // Part of the message expected. The empty string is found in any text, so the valid cases
        // ask nothing of the message.
        const char* why;
    };
    // With three vertices the highest good index is 2. The largest 32-bit index is tried as well
    // because a check that adds one to it in 32 bits would wrap to 0 and let it through.
    const Case cases[] = {
        {"complete", 3, 3, 3, {0, 1, 2}, true, ""},
        {"optional lists empty", 0, 0, 0, {0, 1, 2}, true, ""},
        {"normals short", 2, 3, 0, {0, 1, 2}, false, "normal"},
        {"uvs long", 3, 4, 0, {0, 1, 2}, false, "UV"},
        {"colours short", 0, 0, 1, {0, 1, 2}, false, "colour"},
        {"index past the end", 0, 0, 0, {0, 1, 3}, false, "indexes past"},
        {"largest index", 0, 0, 0, {0xFFFFFFFFu, 1, 2}, false, "indexes past"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh m;
        m.SetVertices(std::vector<Vec3>(3));
        m.SetNormals(std::vector<Vec3>(c.normals));
        m.SetUVs(std::vector<Vec2>(c.uvs));
        m.SetColors(std::vector<Color>(c.colors));
        m.SetTriangles(c.tris);
        std::string why;
        EXPECT_EQ(m.IsValid(&why), c.valid);
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
}

TEST(MeshTest, ShrinkingTheVerticesUnderTheTrianglesMakesItInvalid) {
    Mesh m;
    m.SetVertices(std::vector<Vec3>(4));
    m.SetTriangles({0, 1, 3});
    EXPECT_TRUE(m.IsValid());
    // Index 3 was the last of four vertices and is now one past the end of three. Validity
    // therefore has to be judged against the current vertices, not remembered from when the
    // triangles were set.
    m.SetVertices(std::vector<Vec3>(3));
    EXPECT_FALSE(m.IsValid());
}

TEST(MeshTest, CopyGetsItsOwnGpuSlot) {
    Mesh a;
    a.SetVertices({{1, 2, 3}});
    struct Marker : GpuSlot::Data {};
    a.Gpu().Set(std::make_unique<Marker>());
    Mesh b = a;
    EXPECT_NE(a.Gpu().Get(), nullptr);
    EXPECT_EQ(b.Gpu().Get(), nullptr);
    EXPECT_EQ(b.Vertices(), a.Vertices());
}

// Mesh files are read by a reader of their own shape, falling back to the general JSON reader
// for anything else: both must give the same mesh, to the bit, and the same errors.
template <class T>
bool SameBits(const std::vector<T>& a, const std::vector<T>& b) {
    // Comparing bytes tells -0.0 from 0.0, which == would call equal. The empty case is settled
    // first because data() of an empty vector may be null, which memcmp must not be given.
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

::testing::AssertionResult SameMesh(const Mesh& a, const Mesh& b) {
    if (!SameBits(a.Vertices(), b.Vertices())) return ::testing::AssertionFailure() << "vertices differ";
    if (!SameBits(a.Normals(), b.Normals())) return ::testing::AssertionFailure() << "normals differ";
    if (!SameBits(a.UVs(), b.UVs())) return ::testing::AssertionFailure() << "uvs differ";
    if (!SameBits(a.Colors(), b.Colors())) return ::testing::AssertionFailure() << "colours differ";
    // The counts are compared before the loop, so each index used there exists in both meshes.
    if (a.SubMeshCount() != b.SubMeshCount()) return ::testing::AssertionFailure() << "submesh counts differ";
    for (int s = 0; s < a.SubMeshCount(); s++)
        if (a.Triangles(s) != b.Triangles(s))
            return ::testing::AssertionFailure() << "submesh " << s << " differs";
    return ::testing::AssertionSuccess();
}

// Binary mode hands the parser the file's bytes with no line-ending translation.
std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class MeshFileTest : public ::testing::Test {
protected:
    void SetUp() override { saved = Resources::AssetsRoot(); }
    // The cache is emptied because file names start again at m0 in every test: a mesh left over
    // from one test could otherwise be returned for the next one's file. The folder is removed
    // only if Load made one, as a test that reads the shipped assets leaves dir empty.
    void TearDown() override {
        Resources::ClearCache();
        Resources::SetAssetsRoot(saved);
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }
    // The mesh as loaded from a file holding text, and as the general reader makes it.
    std::shared_ptr<Mesh> Load(const std::string& text) {
        // The folder is made on the first call only. The process id in its name keeps test
        // processes running at the same time out of each other's files.
        if (dir.empty()) {
            dir = std::filesystem::temp_directory_path() / ("dg_mesh_" + std::to_string(::getpid()));
            std::filesystem::create_directories(dir / "Resources");
            Resources::SetAssetsRoot(dir.string());
        }
        // A new name for each call, so the cache cannot answer with the mesh of an earlier text.
        const std::string name = "m" + std::to_string(files++);
        // The stream is a temporary, destroyed at the end of this statement. The text is thus
        // flushed and the file closed before Resources opens it.
        std::ofstream(dir / "Resources" / (name + ".mesh"), std::ios::binary) << text;
        return Resources::Load<Mesh>(name);
    }
    std::string saved;
    std::filesystem::path dir;
    int files = 0;
};

TEST_F(MeshFileTest, EveryShippedMeshReadsAsTheGeneralReaderReadsIt) {
    Resources::SetAssetsRoot(DG_ASSETS_DIR);
    const std::filesystem::path root = std::filesystem::path(DG_ASSETS_DIR) / "Resources";
    int checked = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
        if (e.path().extension() != ".mesh") continue;
        // Resources are asked for by their path under the root, without extension and with forward
        // slashes: Resources/a/b.mesh becomes a/b.
        std::string rel = std::filesystem::relative(e.path(), root).replace_extension().generic_string();
        auto fast = Resources::Load<Mesh>(rel);
        ASSERT_TRUE(fast) << rel;
        auto general = Mesh::FromJson(Json::parse(ReadAll(e.path())));
        ASSERT_TRUE(general) << rel;
        EXPECT_TRUE(SameMesh(*fast, *general)) << rel;
        checked++;
    }
    // Without this, a wrong or empty folder would pass with nothing compared.
    EXPECT_GT(checked, 10);
}

TEST_F(MeshFileTest, NumbersAndLayoutsOfEveryFormReadAsTheGeneralReaderReadsThem) {
    // These cover keys in either order, whitespace in every gap, exponents, both ways of writing
    // minus zero, and numbers a float cannot hold exactly: 16777217 is 2^24 + 1 and lies between
    // two floats. The integers around the 64-bit limits go past what an integer type can take.
    // Missing and empty lists must load as well.
    const char* texts[] = {
        R"({"vertices":[[0,0,0],[0,1,0],[1,0,0]],"submeshes":[[0,1,2]]})",
        " \n{ \"submeshes\" : [ [ 0 , 1 , 2 ] , [ ] ] ,\r\n\t\"vertices\" : [ [ 1e2 , -2.5E-3 , 0.1 ] ,"
        " [ -0 , -0.0 , 3 ] , [ 16777217 , 1.0000001 , 123456789012345678901234567890 ] ] } \n",
        R"({"vertices":[[0.1,0.2,0.3]],"normals":[[0,0,-1]],"uvs":[[0.5,1e-45]],"colors":[[1,0.5,0.25,0]]})",
        R"({"vertices":[[-9223372036854775808,18446744073709551615,-18446744073709551616]]})",
        R"({"vertices":[]})",
        R"({})",
    };
    for (const char* text : texts) {
        auto fast = Load(text);
        auto general = Mesh::FromJson(Json::parse(text));
        ASSERT_TRUE(fast) << text;
        ASSERT_TRUE(general) << text;
        EXPECT_TRUE(SameMesh(*fast, *general)) << text;
    }
}

TEST_F(MeshFileTest, AFileOfAnotherShapeIsReportedAsBefore) {
    struct Case {
        const char* text;
        // A null error marks text that must load. Otherwise this is a part of the message that has
        // to be logged.
        const char* error;
    } cases[] = {
        {R"({"vertices":[[0,0,0],[0,1,0],[1,0,0]],"submeshes":[[0,1]]})", "not whole triangles"},
        {R"({"vertices":[[0,0]]})", "must have 3 numbers"},
        {R"({"vertices":[[0,0,"x"]]})", "must be numbers"},
        {R"({"vertices":[[0,0,0]],"speed":1})", "unknown key \"speed\""},
        {R"({"vertices":[[0,0,0]],"submeshes":[[0,0,-1]]})", "bad index"},
        {R"({"vertices":[[0,0,0]],"submeshes":[[0,0,1.0]]})", "bad index"},
        {R"({"vertices":[[0,0,0]],"submeshes":[[0,0,3]]})", "indexes past the vertices"},
        {R"({"vertices":[[0,0,0]],"normals":[]})", nullptr},  // fine: no normals
        {R"({"vertices":[[0,0,0]],"normals":[[0,0,1],[0,0,1]]})", "normal count differs"},
        {R"({"vertices":[[0,0,0]] )", "not valid JSON"},
        {R"([1, 2])", "a mesh is a JSON object"},
    };
    for (const auto& c : cases) {
        // A fresh capture for each text, so a message from an earlier case cannot satisfy this
        // one.
        LogCapture log;
        auto m = Load(c.text);
        if (!c.error) {
            EXPECT_TRUE(m) << c.text;
            continue;
        }
        // A refused file has to give both a null mesh and its message. An index written 1.0 is
        // refused although its value is whole, and index 3 is refused because only one vertex
        // exists.
        EXPECT_FALSE(m) << c.text;
        EXPECT_TRUE(log.Contains(c.error)) << c.text;
    }
}

}  // namespace
}  // namespace engine
