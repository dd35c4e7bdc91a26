// The motion trail: its cross-section, how sections are laid and joined, how they age out,
// and what it leaves behind.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "gameplay/drive/look/Trail.h"

namespace {

using DriveGame::Trail;
using engine::Json;
using engine::Vec3;

// Builds trails from small JSON scenes and drives them by calling Step with chosen times, so
// section counts, vertices and texture coordinates can be predicted exactly. A trail's child
// objects give its cross-section; each test moves the trail's object between steps and reads the
// resulting mesh. World ticks are needed only to carry out destruction.
class TrailTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = std::make_unique<engine::World>(std::make_unique<engine::ManualClock>(0.02));
    }
    void TearDown() override { world.reset(); }

    // A trail object with children at the given local points.
    Trail* Make(const std::vector<Vec3>& points, bool loop, float scrollSpeed = 1, Vec3 at = {}) {
        // The children's order matters: the cross-section joins them in the order of points, and V
        // grows along that order.
        Json children = Json::array();
        for (size_t i = 0; i < points.size(); ++i)
            children.push_back({{"name", "P" + std::to_string(i)},
                                {"transform", {{"position", {points[i].x, points[i].y, points[i].z}}}}});
        Json scene = {
            {"objects",
             {{{"name", "Mover"},
               {"transform", {{"position", {at.x, at.y, at.z}}}},
               {"components", {{{"type", "DriveGame.Trail"}, {"loop", loop}, {"scrollSpeed", scrollSpeed}}}},
               {"children", children}}}}};
        EXPECT_TRUE(world->LoadSceneFromText(scene.dump(), "TrailTest"));
        return world->FindObjectOfType<Trail>();
    }
    static size_t Triangles(const Trail& t) { return t.mesh->Triangles(0).size() / 3; }

    std::unique_ptr<engine::World> world;
};

TEST_F(TrailTest, TheCrossSectionRunsTextureVAlongItsPerimeter) {
    // Open, three points: d01 = 1, d12 = 3, so V = 0, 1/4, 1 and two edges.
    Trail* open = Make({{0, 0, 0}, {1, 0, 0}, {1, 3, 0}}, false);
    ASSERT_TRUE(open);
    EXPECT_EQ(open->numSlicePoints, 3);
    EXPECT_EQ(open->numSliceEdges, 2);
    ASSERT_EQ(open->slicePointTexVs.size(), 3u);
    EXPECT_FLOAT_EQ(open->slicePointTexVs[0], 0);
    EXPECT_FLOAT_EQ(open->slicePointTexVs[1], 0.25f);
    EXPECT_FLOAT_EQ(open->slicePointTexVs[2], 1);
    engine::Object::Destroy(open->gameObject());
    // The tick removes the first trail. Make returns whichever Trail the world finds, so the old
    // one must be gone before the next is made.
    world->Tick();

    // Closed unit square: the closing edge counts, so V stops short of 1.
    Trail* loop = Make({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, true);
    EXPECT_EQ(loop->numSliceEdges, 4);
    // The perimeter is 4 with the closing edge, and the fourth corner lies 3 along it: 3/4.
    EXPECT_FLOAT_EQ(loop->slicePointTexVs[3], 0.75f);
}

TEST_F(TrailTest, SectionsAreLaidInWorldSpaceAndJoinedToThePreviousOne) {
    Trail* t = Make({{-1, 0, 0}, {1, 0, 0}}, false, 1, {5, 0, 0});
    ASSERT_TRUE(t);
    t->Step(0.01f);
    EXPECT_EQ(t->SectionCount(), 1);
    EXPECT_EQ(Triangles(*t), 0u) << "the first section joins nothing";
    // The object stands at x = 5 and its first point at local x = -1, so the vertex is at 4 in
    // world space.
    EXPECT_EQ(t->mesh->Vertices()[0], Vec3(4, 0, 0));

    t->transform().SetPosition({5, 0, 2});
    t->Step(0.01f);
    EXPECT_EQ(t->SectionCount(), 2);
    // Each edge of the cross-section becomes a quad of two triangles between neighbouring
    // sections; two open points have one edge, so 2 triangles here.
    EXPECT_EQ(Triangles(*t), 2u * static_cast<size_t>(t->numSliceEdges));
    // Sections follow each other in the vertex list, oldest first, two points each: index 3 is the
    // second point of the second section, at 5 + 1 = 6.
    EXPECT_EQ(t->mesh->Vertices()[3], Vec3(6, 0, 2));
    // The older section has aged twice, the newer once.
    EXPECT_NEAR(t->mesh->UVs()[0].x, 0.02f, 1e-6f);
    EXPECT_NEAR(t->mesh->UVs()[2].x, 0.01f, 1e-6f);
}

TEST_F(TrailTest, AnObjectStandingStillKeepsAtMostTwoSections) {
    Trail* t = Make({{-1, 0, 0}, {1, 0, 0}}, false);
    // Ten steps without movement must not pile up sections on one spot.
    for (int i = 0; i < 10; ++i) t->Step(0.01f);
    EXPECT_EQ(t->SectionCount(), 2);
    t->transform().SetPosition({0, 0, 0.05f});  // within minimumSegmentLength
    t->Step(0.01f);
    EXPECT_EQ(t->SectionCount(), 2);
    // Now the object is farther from the last fixed section than the minimum length, so a third
    // section is added.
    t->transform().SetPosition({0, 0, 0.5f});
    t->Step(0.01f);
    EXPECT_EQ(t->SectionCount(), 3);
}

TEST_F(TrailTest, SectionsAgeOutAndAnInactiveTrailEmpties) {
    // Scroll speed 4 in steps of 1/16 s: U grows by exactly 1/4 a step, so a section is
    // dropped at its sixth step (U = 1.5) and five remain.
    Trail* t = Make({{-1, 0, 0}, {0, 1, 0}, {1, 0, 0}}, false, 4);
    for (int i = 0; i < 20; ++i) {
        t->transform().SetPosition({0, 0, static_cast<float>(i)});
        t->Step(0.0625f);
    }
    EXPECT_EQ(t->SectionCount(), 5);
    // Six indices per quad, four joins between five sections, two edges per join: 48 indices.
    EXPECT_EQ(t->mesh->Triangles(0).size(), 6u * 4u * 2u) << "the kept sections' triangles";
    for (const auto& uv : t->mesh->UVs()) EXPECT_LT(uv.x, Trail::MAX_U);
    // A section also ages in the step that lays it, so the five kept ones stand at 0.25 to 1.25,
    // oldest first.
    EXPECT_FLOAT_EQ(t->mesh->UVs()[0].x, 1.25f) << "the oldest kept section";

    t->SetActive(false);
    // The newest section stands at U = 0.25 and reaches 1.5 after five more steps, so six are
    // enough to empty the trail. The object keeps moving, so a trail that still laid sections
    // while inactive would be noticed.
    for (int i = 0; i < 6; ++i) {
        t->transform().SetPosition({0, 0, 20.0f + static_cast<float>(i)});
        t->Step(0.0625f);
    }
    EXPECT_EQ(t->SectionCount(), 0) << "gone within the trail's lifetime";
    EXPECT_EQ(t->mesh->VertexCount(), 0u);
    EXPECT_TRUE(t->mesh->Triangles(0).empty());
}

TEST_F(TrailTest, TheTrailHasItsOwnObjectThatGoesWithIt) {
    Trail* t = Make({{-1, 0, 0}, {1, 0, 0}}, false);
    engine::Object* holder = t->trailObject.Get();
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->name(), "Trail");
    EXPECT_EQ(holder->parent(), nullptr) << "at the scene root, in world space";
    ASSERT_TRUE(holder->GetComponent<engine::MeshRenderer>());
    // The renderer and the trail share one mesh, so what Step writes is what gets drawn.
    EXPECT_EQ(holder->GetComponent<engine::MeshRenderer>()->mesh, t->mesh);
    engine::Object::Destroy(t->gameObject());
    world->Tick();
    EXPECT_EQ(world->FindObjectOfType<Trail>(), nullptr);
    // The scene itself has no other MeshRenderer, so finding none proves that the separate root
    // object was destroyed, though it is no child of the trail's object.
    EXPECT_EQ(world->FindObjectOfType<engine::MeshRenderer>(), nullptr) << "the trail's mesh object went too";
}

}  // namespace
