// The curved piece: the spline, the arc-length table, the pose query, banking and the
// build's refusals.
#include <cmath>
#include <limits>

#include "TrackTestSupport.h"

namespace tracktest {
namespace {

using engine::Quat;
using engine::Vec3;

// Checks the curved road from the inside out: first a single spline segment, then whole tracks
// built from control points. CreateMesh must succeed before anything else is read, as the scale,
// the distance table, the end pose and the mesh are all compared after it. GetTransform then turns
// a distance along the road and a side offset into a pose. The road's length is speed times time,
// whatever the spacing of the control points, and most expected values follow from that.
class CurveRaceTrackTest : public TrackWorld {};

TEST_F(CurveRaceTrackTest, SegmentRunsBetweenItsMiddlePointsWithCatmullRomTangents) {
    // The outer points only shape the tangents; the road runs from q[1] at t = 1 to q[2] at t = 2.
    // The velocity at t = 1 is half the step between the neighbours, (3, 1, 9) / 2 = (1.5, 0.5,
    // 4.5).
    std::vector<Vec3> q = {{0, 0, -4}, {0, 0, 0}, {3, 1, 5}, {4, 0, 11}};
    std::vector<Vec3> ups(4, Vec3::Up());
    auto seg = CurveRaceTrack::CreateCurveData(q, ups, 0, 0);
    EXPECT_EQ(seg.t, (engine::Vec4{0, 1, 2, 3}));
    EXPECT_NEAR((seg.GetPosition(1) - q[1]).Length(), 0, 1e-5);
    EXPECT_NEAR((seg.GetPosition(2) - q[2]).Length(), 0, 1e-5);
    EXPECT_NEAR((seg.GetVelocity(1) - (q[2] - q[0]) * 0.5f).Length(), 0, 1e-5);
    EXPECT_NEAR((seg.GetVelocity(2) - (q[3] - q[1]) * 0.5f).Length(), 0, 1e-5);
    seg.Scale(2);
    EXPECT_NEAR((seg.GetPosition(2) - q[2] * 2).Length(), 0, 1e-5);
}

TEST_F(CurveRaceTrackTest, PointsOnALineGiveAStraightRoadThatClampsToItsSpan) {
    CurveRaceTrack* c = MakeCurve(10, 3, {{{0, 0, 0}}, {{0, 0, 40}}});
    ASSERT_TRUE(c->CreateMesh());
    ASSERT_EQ(c->curves.size(), 1u);
    const float length = 30;
    // Speed 10 for 3 s asks for 30 units, but the points span 40, so the curve is shrunk to 0.75.
    EXPECT_NEAR(c->scaleFactor, 30.0f / 40.0f, 1e-5);
    EXPECT_NEAR(c->distancePoints.back().distance, length, 1e-4);
    for (float x : {0.0f, 0.25f, 0.5f, 0.9f, 1.0f}) {
        Vec3 p;
        Quat r;
        c->GetTransform(x * length, 0, p, r);
        EXPECT_NEAR((p - Vec3{0, 0, x * length}).Length(), 0, 1e-3) << x;
        // A quaternion and its negative are the same rotation, so the sign of the dot product is
        // ignored.
        EXPECT_NEAR(std::fabs(Quat::Dot(r, Quat::Identity())), 1, 1e-6) << x;
    }
    Vec3 p;
    Quat r;
    // Only the distance is clamped, to 0 here and to 30 below; the side offset still applies.
    c->GetTransform(-5, 1, p, r);
    EXPECT_NEAR((p - Vec3{1, 0, 0}).Length(), 0, 1e-4);
    c->GetTransform(length + 50, -1, p, r);
    EXPECT_NEAR((p - Vec3{-1, 0, length}).Length(), 0, 1e-3);
    EXPECT_NEAR((p - (c->endPosition + Vec3{-1, 0, 0})).Length(), 0, 1e-3);
}

TEST_F(CurveRaceTrackTest, TableMeasuresTheRoadAndEndsAtSpeedTimesTime) {
    CurveRaceTrack* c = MakeCurve(64, 2, {{{0, 0, 0}}, {{-20, 0, 60}, -30}, {{-60, 4, 100}, -60, 5}});
    ASSERT_TRUE(c->CreateMesh());
    const auto& table = c->distancePoints;
    ASSERT_GT(table.size(), 10u);
    EXPECT_NEAR(table.back().distance, 128, 1e-3);
    for (size_t i = 0; i < table.size(); i++) {
        const auto& e = table[i];
        if (i > 0) {
            EXPECT_GE(e.distance, table[i - 1].distance);
        }
        // The allowance grows with the distance, since small errors add up along the table: at 128
        // it is about 0.257.
        EXPECT_NEAR(e.distance, ArcLength(*c, e.curveIndex, e.t), 2e-3f * e.distance + 1e-3f) << i;
    }
    // Each segment's samples end at its end parameter; the last mesh row is at the end pose.
    EXPECT_EQ(table.back().t, c->curves.back().T2());
    // Vertices are stored row by row, one per cross-section vertex, so the last cs.size() of them
    // form the end row.
    const auto& verts = c->meshFilter->mesh->Vertices();
    const auto& cs = c->crossSectionVertices;
    for (size_t i = 0; i < cs.size(); i++) {
        Vec3 want = c->endPosition + c->endRotation * cs[i].position;
        EXPECT_NEAR((verts[verts.size() - cs.size() + i] - want).Length(), 0, 1e-4);
    }
}

TEST_F(CurveRaceTrackTest, SideOffsetFollowsTheRoadsOwnRightOnBankedAndSlopedRoads) {
    struct Case {
        const char* name;
        std::vector<Point> points;
    } cases[] = {
        {"banked", {{{0, 0, 0}}, {{-10, 0, 50}, -20, 0, 15}, {{-35, 0, 90}, -45}}},
        {"sloped", {{{0, 0, 0}}, {{0, 6, 40}}, {{0, 14, 80}}, {{0, 16, 120}}}},
    };
    for (auto& c : cases) {
        CurveRaceTrack* t = MakeCurve(64, 2, c.points);
        ASSERT_TRUE(t->CreateMesh()) << c.name;
        // Moved and turned after the build, so the query has to apply the track's current
        // transform.
        t->SetPosition({5, 2, -7});
        t->SetRotation(Quat::Euler(0, 30, 0));
        float highestSideRise = 0;
        for (float d = 0; d <= 128; d += 8) {
            Vec3 centre, p;
            Quat r, rp;
            t->GetTransform(d, 0, centre, r);
            t->GetTransform(d, 3, p, rp);
            // Three units along the rotation's own +X: the lane sits on the drawn surface.
            EXPECT_NEAR((p - (centre + r * Vec3{3, 0, 0})).Length(), 0, 1e-4) << c.name << " at " << d;
            EXPECT_NEAR((p - centre).Length(), 3, 1e-4) << c.name << " at " << d;
            // The yaw of 30 degrees leaves heights alone, so this rise comes from the road. At the
            // full 15 degree bank it would be 3 * sin(15°), about 0.78; the limit below, about
            // 0.52, allows for samples that miss the steepest spot.
            highestSideRise = std::max(highestSideRise, p.y - centre.y);
        }
        if (std::string(c.name) == "banked") {
            // A positive bank raises the right edge.
            EXPECT_GT(highestSideRise, 3 * std::sin(10 * 0.017453292f)) << c.name;
        }
    }
}

TEST_F(CurveRaceTrackTest, BuildRefusesASplitDistanceOfZeroOrLessAndTooFewPoints) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN fails every ordered comparison, so a plain "zero or less" test would let it through.
    // 1e-30 is positive and needs its own refusal, because the number of steps would be enormous.
    struct Case {
        float split;
        int points;
        const char* message;
    } cases[] = {{0, 3, "splitDistance must be positive"},
                 {-1, 3, "splitDistance must be positive"},
                 {nan, 3, "splitDistance must be positive"},
                 {1e-30f, 3, "splitDistance is too small"},
                 {0.5f, 1, "at least 2 control points"}};
    std::vector<Point> three = {{{0, 0, 0}}, {{0, 0, 20}}, {{5, 0, 40}, 20}};
    for (auto& c : cases) {
        // A new capture for each case, so a message from an earlier one cannot satisfy the check.
        engine::LogCapture log;
        CurveRaceTrack* t =
            MakeCurve(10, 4, std::vector<Point>(three.begin(), three.begin() + c.points), c.split);
        EXPECT_FALSE(t->CreateMesh()) << c.split;
        EXPECT_TRUE(log.Contains(c.message)) << c.split;
        EXPECT_FALSE(t->meshFilter->mesh) << c.split;
    }
}

// Speed times a time of 0 would give a scale of 0 and squash the road to a point. The build keeps
// scale 1 instead, still succeeds and reports it in the log.
TEST_F(CurveRaceTrackTest, ZeroLengthKeepsScaleOneAndSaysSo) {
    engine::LogCapture log;
    CurveRaceTrack* t = MakeCurve(10, 0, {{{0, 0, 0}}, {{0, 0, 20}}});
    ASSERT_TRUE(t->CreateMesh());
    EXPECT_EQ(t->scaleFactor, 1);
    EXPECT_TRUE(log.Contains("LENGTH = 0"));
}

}  // namespace
}  // namespace tracktest
