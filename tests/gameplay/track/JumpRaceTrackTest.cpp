// The jump piece: which flights fit, the build, and the pose through run-up, flight and
// landing.
#include <cmath>

#include "TrackTestSupport.h"

namespace tracktest {
namespace {

using engine::Quat;
using engine::Vec3;

class JumpRaceTrackTest : public TrackWorld {};

TEST_F(JumpRaceTrackTest, AFlightThatDoesNotFitItsTimeIsRefusedAndChangesNothing) {
    // speed 64, 30 degrees, gravity 9.81: about 6.52 s in the air, far past 2 s.
    const float flight = 2 * 64 * std::sin(30 * 0.017453292f) / 9.81f;
    struct Case {
        float time;
        bool builds;
    } cases[] = {{2, false}, {flight, false}, {flight + 0.01f, true}};
    for (auto c : cases) {
        engine::LogCapture log;
        JumpRaceTrack* j = MakeJump(64, c.time, 9.81f, 30);
        EXPECT_EQ(j->CreateMesh(), c.builds) << c.time;
        EXPECT_EQ(log.Contains("Fly time is too long 6.52"), !c.builds) << c.time;
        if (!c.builds) {
            EXPECT_EQ(j->jumpTime, 0);
            EXPECT_EQ(j->runTime, 0);
            EXPECT_EQ(j->endPosition, Vec3::Zero());
            EXPECT_FALSE(j->startSegment->GetComponent<StraightRaceTrack>()->meshFilter->mesh);
        }
    }
}

TEST_F(JumpRaceTrackTest, BadValuesAndMissingRoadsAreRefused) {
    engine::LogCapture log;
    JumpRaceTrack* noGravity = MakeJump(64, 3, 0, 15);
    JumpRaceTrack* flat = MakeJump(64, 3, 40, 0);
    JumpRaceTrack* steep = MakeJump(64, 3, 40, 90);
    JumpRaceTrack* noLanding = MakeJump(64, 3, 40, 15);
    noLanding->endSegment = nullptr;
    for (JumpRaceTrack* j : {noGravity, flat, steep, noLanding}) EXPECT_FALSE(j->CreateMesh());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 4u);
}

TEST_F(JumpRaceTrackTest, BuildSharesTheTimeLeftAndContinuesTheTextureAcrossTheGap) {
    JumpRaceTrack* j = MakeJump(64, 2, 40, 15);
    j->textureScaleV = 2;
    j->textureOffsetV = 0.25f;
    ASSERT_TRUE(j->CreateMesh());
    const float theta = 15 * 0.017453292f;
    EXPECT_NEAR(j->jumpTime, 2 * 64 * std::sin(theta) / 40, 1e-5);
    EXPECT_NEAR(j->jumpDistance, 64 * 64 * std::sin(2 * theta) / 40, 1e-3);
    EXPECT_NEAR(j->runTime, (2 - j->jumpTime) / 2, 1e-6);
    RaceTrack* runUp = j->startSegment.Get();
    RaceTrack* landing = j->endSegment.Get();
    EXPECT_FLOAT_EQ(runUp->GetLength(), 64 * j->runTime);
    EXPECT_NEAR((j->jumpStartPosition - Vec3{0, 0, 64 * j->runTime}).Length(), 0, 1e-4);
    EXPECT_NEAR((landing->transform().localPosition() - (j->jumpStartPosition + Vec3{0, 0, j->jumpDistance}))
                    .Length(),
                0, 1e-4);
    EXPECT_NEAR(j->endPosition.z, 2 * 64 * j->runTime + j->jumpDistance, 1e-3);
    EXPECT_FLOAT_EQ(runUp->textureScaleV, 2 * j->runTime / 2);
    EXPECT_FLOAT_EQ(runUp->textureOffsetV, 0.25f);
    EXPECT_NEAR(landing->textureOffsetV, std::fmod(0.25f + 2 * (j->runTime + j->jumpTime) / 2, 1.0f), 1e-6);
}

TEST_F(JumpRaceTrackTest, PoseRunsUpFliesAndLandsAtTakeOffHeight) {
    JumpRaceTrack* j = MakeJump(64, 2, 40, 15);
    ASSERT_TRUE(j->CreateMesh());
    j->SetPosition({10, 5, 0});
    j->SetRotation(Quat::Euler(0, 90, 0));
    const float v = 64, takeOff = v * j->runTime, landAt = v * (j->runTime + j->jumpTime);
    auto pose = [&](float d, float x, Vec3& p, Quat& r) { j->GetTransform(d, x, p, r); };
    Vec3 p, q;
    Quat r, rq;

    // Flight at its ends meets the roads: same height, gap of jumpDistance.
    pose(takeOff, 1, p, r);
    j->startSegment->GetTransform(takeOff, 1, q, rq);
    EXPECT_NEAR((p - q).Length(), 0, 1e-3);
    pose(std::nextafter(takeOff, 1e9f), 1, p, r);
    EXPECT_NEAR((p - q).Length(), 0, 1e-2);
    pose(landAt, 1, p, r);
    j->endSegment->GetTransform(0, 1, q, rq);
    EXPECT_NEAR((p - q).Length(), 0, 1e-3);
    EXPECT_NEAR(p.y, 5, 1e-3);

    // Nose up at take-off, level at the apex, nose down on landing (pitch about the
    // piece's right axis; positive pitch turns +Z toward -Y).
    auto noseY = [&](float d) {
        pose(d, 0, p, r);
        return (r * Vec3::Forward()).y;
    };
    EXPECT_NEAR(noseY(takeOff + 0.001f), std::sin(15 * 0.017453292f), 1e-3);
    EXPECT_NEAR(noseY(takeOff + v * j->jumpTime / 2), 0, 1e-3);
    EXPECT_NEAR(noseY(landAt - 0.001f), -std::sin(15 * 0.017453292f), 1e-3);
    pose(takeOff + v * j->jumpTime / 2, 0, p, r);
    const float vy = v * std::sin(15 * 0.017453292f);
    EXPECT_NEAR(p.y - 5, vy * vy / (2 * 40), 1e-2);  // apex height

    // The offset stays along the piece's right (+Z in the world here) in flight.
    Vec3 centre;
    pose(takeOff + 10, 0, centre, r);
    pose(takeOff + 10, 2, p, r);
    EXPECT_NEAR((p - centre - Vec3{0, 0, -2}).Length(), 0, 1e-3);

    // Past the landing the pose is the landing road's.
    pose(v * 2, 0, p, r);
    EXPECT_NEAR((p - j->GetEndPosition()).Length(), 0, 1e-3);
}

}  // namespace
}  // namespace tracktest
