// The base piece (spans, end poses, scenery, caps) and the straight piece.
#include <cmath>

#include "TrackTestSupport.h"
#include "engine/core/Log.h"

namespace tracktest {
namespace {

using engine::Quat;
using engine::Vec3;

class RaceTrackTest : public TrackWorld {};

// Piece a covers 64 x 2 = 128 units from -128, so it ends at 0, exactly where b starts. Both ends
// of a span count as inside, so a seam distance belongs to two pieces, and a search along the road
// finds a piece there whichever neighbour it tries first. The checks 0.001 to either side show
// that the spans share the seam and nothing more.
TEST_F(RaceTrackTest, SpanIncludesBothEndsSoASeamIsInsideBothPieces) {
    StraightRaceTrack* a = MakeStraight(64, 2, 1);
    StraightRaceTrack* b = MakeStraight(64, 2, 1);
    a->SetStartDistance(-128);
    b->SetStartDistance(a->GetEndDistance());
    EXPECT_FLOAT_EQ(a->GetEndDistance(), 0);
    EXPECT_FLOAT_EQ(b->GetEndDistance(), 128);
    EXPECT_TRUE(a->IsDistanceInside(0));
    EXPECT_TRUE(b->IsDistanceInside(0));
    EXPECT_FALSE(a->IsDistanceInside(0.001f));
    EXPECT_FALSE(b->IsDistanceInside(-0.001f));
}

TEST_F(RaceTrackTest, EndPoseIsInWorldSpaceAndTheBaseAnswersTheOrigin) {
    StraightRaceTrack* t = MakeStraight(10, 1, 1);
    ASSERT_TRUE(t->CreateMesh());
    // The local end is (0, 0, 10). A quarter turn about Y sends +Z to +X, so the world end is (5,
    // 1, 0) + (10, 0, 0) = (15, 1, 0).
    t->SetPosition({5, 1, 0});
    t->SetRotation(Quat::Euler(0, 90, 0));
    Vec3 end = t->GetEndPosition();
    EXPECT_NEAR(end.x, 15, 1e-4);
    EXPECT_NEAR(end.y, 1, 1e-4);
    EXPECT_NEAR(end.z, 0, 1e-4);
    EXPECT_NEAR(Quat::Dot(t->GetEndRotation(), Quat::Euler(0, 90, 0)), 1, 1e-6);

    // The base component sits away from the origin and the outputs start with other values, so
    // neither its own position nor untouched arguments could pass for the expected origin and
    // identity.
    auto* base = engine::Object::Create("base")->AddComponent<RaceTrack>();
    base->SetPosition({3, 3, 3});
    Vec3 p{9, 9, 9};
    Quat r = Quat::Euler(10, 20, 30);
    base->GetTransform(5, 1, p, r);
    EXPECT_EQ(p, Vec3::Zero());
    EXPECT_EQ(r, Quat::Identity());
}

TEST_F(RaceTrackTest, ResetPutsOnlyTheSceneryHeightToTheGround) {
    StraightRaceTrack* t = MakeStraight(10, 1, 1);
    t->SetPosition({0, 7, 0});
    t->Reset();  // no scenery: nothing to do
    EXPECT_EQ(t->transform().position(), (Vec3{0, 7, 0}));
    engine::Object* env = engine::Object::Create("env", t->gameObject());
    // Under a parent at height 7 the scenery starts at world height 6. Reset must bring that world
    // height to 0 while x and z stay at 2 and 4; setting the local height to 0 would leave it at
    // 7.
    env->transform().SetLocalPosition({2, -1, 4});
    t->environmentRoot = env;
    t->Reset();
    EXPECT_EQ(env->transform().position(), (Vec3{2, 0, 4}));
    EXPECT_EQ(t->transform().position(), (Vec3{0, 7, 0}));
}

TEST_F(RaceTrackTest, StraightMeshHasARowPerSegmentEndAndTwoTrianglesPerStrip) {
    struct Case {
        int segments;
        int skipped;  // strips whose first point has a negative submesh
    } cases[] = {{1, 0}, {3, 0}, {4, 2}};
    for (auto c : cases) {
        StraightRaceTrack* t = MakeStraight(64, 2, c.segments);
        // A strip runs from point i to point i + 1 and takes its submesh from point i. A negative
        // value drops the strip's triangles but keeps its vertices, and it has to be set before
        // CreateMesh reads the section.
        for (int i = 0; i < c.skipped; i++) t->crossSectionVertices[static_cast<size_t>(i)].submesh = -1;
        ASSERT_TRUE(t->CreateMesh());
        const auto& mesh = *t->meshFilter->mesh;
        const size_t n = t->crossSectionVertices.size();
        EXPECT_EQ(mesh.VertexCount(), (static_cast<size_t>(c.segments) + 1) * n) << c.segments;
        // The flat section has 7 points, hence 6 strips. With 4 segments and 2 skipped strips that
        // is 5 x 7 = 35 vertices and 3 x 2 x 4 x 4 = 96 indices.
        EXPECT_EQ(mesh.IndexCount(), 3u * 2u * static_cast<size_t>(c.segments) * (n - 1 - c.skipped));
        EXPECT_EQ(t->endPosition, (Vec3{0, 0, 128}));
        EXPECT_EQ(t->endRotation, Quat::Identity());
        // The last row's texture V is offset + scale; the first is the offset.
        EXPECT_FLOAT_EQ(mesh.UVs().front().y, 0);
        EXPECT_FLOAT_EQ(mesh.UVs().back().y, 1);
        std::string why;
        EXPECT_TRUE(mesh.IsValid(&why)) << why;
    }
}

TEST_F(RaceTrackTest, StraightTrianglesFaceUpWhenListedRightToLeft) {
    StraightRaceTrack* t = MakeStraight(10, 1, 1);
    ASSERT_TRUE(t->CreateMesh());
    const auto& mesh = *t->meshFilter->mesh;
    const auto& v = mesh.Vertices();
    const auto& idx = mesh.Triangles(0);
    ASSERT_FALSE(idx.empty());
    for (size_t i = 0; i < idx.size(); i += 3) {
        // The cross product of two edges gives the side a triangle faces by its winding, whatever
        // normals the mesh stores. A triangle without area gives zero and fails the strict
        // comparison too.
        Vec3 n = Vec3::Cross(v[idx[i + 1]] - v[idx[i]], v[idx[i + 2]] - v[idx[i]]);
        EXPECT_GT(n.y, 0) << "triangle " << i / 3;
    }
}

TEST_F(RaceTrackTest, StraightPoseQueryFollowsThePieceAndExtendsPastItsEnds) {
    StraightRaceTrack* t = MakeStraight(10, 1, 1);
    ASSERT_TRUE(t->CreateMesh());
    t->SetPosition({1, 2, 3});
    t->SetRotation(Quat::Euler(0, -90, 0));  // road runs toward -X, its right is +Z
    struct Case {
        float distance, offset;
        Vec3 expect;
    } cases[] = {{0, 0, {1, 2, 3}}, {5, 2, {-4, 2, 5}}, {-3, 0, {4, 2, 3}}, {12, -1, {-11, 2, 2}}};
    // For distance 5 and offset 2 the pose is (1, 2, 3) + (-5, 0, 0) + (0, 0, 2) = (-4, 2, 5). The
    // piece is 10 long, so distances -3 and 12 lie outside it and must continue the same line
    // instead of being clamped.
    for (auto c : cases) {
        Vec3 p;
        Quat r;
        t->GetTransform(c.distance, c.offset, p, r);
        EXPECT_NEAR((p - c.expect).Length(), 0, 1e-4) << c.distance << "," << c.offset;
        EXPECT_NEAR(Quat::Dot(r, t->transform().rotation()), 1, 1e-6);
    }
}

TEST_F(RaceTrackTest, StraightBuildRefusesWhatCannotMakeARoad) {
    engine::LogCapture log;
    StraightRaceTrack* noHolder = MakeStraight(10, 1, 1);
    noHolder->meshFilter = nullptr;
    StraightRaceTrack* onePoint = MakeStraight(10, 1, 1);
    onePoint->crossSectionVertices.resize(1);
    StraightRaceTrack* noSegments = MakeStraight(10, 1, 0);
    // The pieces lack a mesh holder, a second cross-section point and a segment, in that order.
    // Each refusal must leave the end pose untouched and log one error, which makes the three
    // counted below.
    for (StraightRaceTrack* t : {noHolder, onePoint, noSegments}) {
        EXPECT_FALSE(t->CreateMesh());
        EXPECT_EQ(t->endPosition, Vec3::Zero());
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 3u);
}

TEST_F(RaceTrackTest, CapsCloseBothEndsAndTheCapMeshIsAFanAroundTheMean) {
    StraightRaceTrack* t = MakeStraight(10, 2, 1);
    // A convex slab: right top, left top, left bottom, right bottom.
    t->crossSectionVertices.clear();
    // The four points average to (0, -0.5, 0), which becomes the fan's centre, vertex 0. The
    // outline follows as vertices 1 to 4, and the last triangle, 0-4-1, wraps round to close it.
    for (Vec3 p : {Vec3{2, 0, 0}, Vec3{-2, 0, 0}, Vec3{-2, -1, 0}, Vec3{2, -1, 0}}) {
        RaceTrack::Vertex v;
        v.position = p;
        t->crossSectionVertices.push_back(v);
    }
    t->capUVScale = 0.5f;
    engine::Object* startCap = engine::Object::Create("startCap", t->gameObject());
    engine::Object* endCap = engine::Object::Create("endCap", t->gameObject());
    t->startCap = startCap;
    t->endCap = endCap;
    t->capMeshFilter = endCap->AddComponent<engine::MeshRenderer>();
    ASSERT_TRUE(t->CreateMesh());
    EXPECT_EQ(startCap->transform().localPosition(), Vec3::Zero());
    // The negative Z scale mirrors the start cap so that it faces back along the road, while the
    // end cap keeps its forward direction at 10 x 2 = 20.
    EXPECT_EQ(startCap->transform().localScale(), (Vec3{1, 1, -1}));
    EXPECT_EQ(endCap->transform().localPosition(), (Vec3{0, 0, 20}));
    EXPECT_EQ(endCap->transform().localScale(), Vec3::One());

    t->CreateCapMesh();
    const auto& cap = *t->capMeshFilter->mesh;
    ASSERT_EQ(cap.VertexCount(), 5u);
    EXPECT_EQ(cap.Vertices()[0], (Vec3{0, -0.5f, 0}));
    EXPECT_EQ(cap.UVs()[0], (engine::Vec2{0.5f, 0.5f}));
    EXPECT_EQ(cap.UVs()[1], (engine::Vec2{1.5f, 0.75f}));  // (2, 0): (2 x 0.5 + 0.5, 0.5 x 0.5 + 0.5)
    for (const Vec3& n : cap.Normals()) EXPECT_EQ(n, Vec3::Forward());
    const std::vector<uint32_t> fan = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1};
    EXPECT_EQ(cap.Triangles(0), fan);
}

}  // namespace
}  // namespace tracktest
