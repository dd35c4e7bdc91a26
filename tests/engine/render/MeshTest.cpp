#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"

namespace engine {
namespace {

TEST(MeshTest, BoundsFollowTheVertices) {
    Mesh m;
    EXPECT_EQ(m.GetBounds().extents, Vec3::Zero());
    m.SetVertices({{-1, 0, 2}, {3, 4, 2}, {1, -2, 6}});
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
    EXPECT_TRUE(m.Triangles(7).empty());
    EXPECT_TRUE(m.IsValid());
}

TEST(MeshTest, ValidityIsCheckedAcrossLists) {
    struct Case {
        const char* name;
        size_t normals, uvs, colors;
        std::vector<uint32_t> tris;
        bool valid;
        const char* why;
    };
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

}  // namespace
}  // namespace engine
