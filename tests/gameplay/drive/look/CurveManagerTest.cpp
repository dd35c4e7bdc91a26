// The world bend: how its factors sway with the beat, what a matching camera offset gets,
// and the globals it leaves while the level runs and after it goes.
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "gameplay/drive/DriveRig.h"
#include "gameplay/drive/look/CurveManager.h"
#include "gameplay/drive/look/TrackFollower.h"

namespace {

using DriveGame::CurveManager;
using engine::Json;
using engine::Vec3;

// Checks the bend first as plain arithmetic, through Sway and ModifyCameraOffset without a level,
// then in a running level through the shader globals. In the level test a scene brings in the
// manager and a follower, the rig steps frames, and the globals are compared with Sway at the beat
// phases read just before the frame. Destroying the manager must then clear the multiplier.
TEST(CurveManagerSwayTest, TheBendIsLevelAtTheBeatsStartAndMiddleAndPeaksBetween) {
    struct Case {
        double phase;
        float want;
    } cases[] = {{0, 0}, {0.25, 0.0005f}, {0.5, 0}, {0.75, -0.0005f}};
    for (const Case& c : cases)
        EXPECT_NEAR(CurveManager::Sway(-0.0005f, 0.0005f, c.phase), c.want, 1e-9f) << "phase " << c.phase;
    EXPECT_NEAR(CurveManager::Sway(0.1f, 0.3f, 0.0), 0.2f, 1e-7f) << "the middle of asymmetric bounds";
}

TEST(CurveManagerSwayTest, ACameraOffsetBendsWithItsDepthToThePower) {
    CurveManager m;
    m.curveX = 0.001f;
    m.curveY = -0.002f;
    Vec3 atCamera{1, 2, 0};
    m.ModifyCameraOffset(atCamera);
    EXPECT_EQ(atCamera, Vec3(1, 2, 0));
    // The shift is the curve factor times depth to the power, and the default power is 2: at depth
    // 10 the factor 0.001 moves x by 0.1 to 1.1, and -0.002 moves y by -0.2 to 1.8.
    Vec3 ahead{1, 2, 10};
    m.ModifyCameraOffset(ahead);
    EXPECT_NEAR(ahead.x, 1 + 100 * 0.001f, 1e-6f);
    EXPECT_NEAR(ahead.y, 2 - 100 * 0.002f, 1e-6f);
    EXPECT_FLOAT_EQ(ahead.z, 10);
}

class LevelLookTest : public drivetest::DriveRig {
protected:
    void SetUp() override {
        DriveRig::SetUp();
        renderSystem = std::make_unique<engine::RenderSystem>(*world, renderer);
    }
    void TearDown() override {
        // The render system was built on the rig's world, so it is released before the rig is torn
        // down.
        renderSystem.reset();
        DriveRig::TearDown();
    }
    engine::NullRenderer renderer;
    std::unique_ptr<engine::RenderSystem> renderSystem;
};

TEST_F(LevelLookTest, TheBendSwaysWithTheLevelsBeatAndGoesWithTheLevel) {
    MakeLevel(Map("9000,point,1,0\n"));
    Json scene = {
        {"objects",
         {{{"name", "Bend"},
           {"components", {{{"type", "DriveGame.CurveManager"}, {"curvePower", 1.5}, {"curveXFreq", 2}}}}},
          {{"name", "Follower"},
           {"transform", {{"position", {3, 4, 0}}}},
           {"components", {{{"type", "DriveGame.TrackFollower"}}}}}}}};
    ASSERT_TRUE(world->LoadSceneFromText(scene.dump(), "Look"));
    CurveManager* m = world->FindObjectOfType<CurveManager>();
    ASSERT_TRUE(m);
    // The power is already published once the scene has loaded, before the level starts.
    EXPECT_FLOAT_EQ(renderer.Globals().GetFloat(CurveManager::CURVE_POWER), 1.5f);
    Start();
    ASSERT_TRUE(level->HasStarted());
    ASSERT_TRUE(FrameUntil([&] { return level->GetTrackTime() > 0.6; }));
    // Items step before the level moves its clock: this frame's bend is of the clock as it stands.
    const double phaseX = level->GetBeatNormalizedTime(2), phaseY = level->GetBeatNormalizedTime(1);
    // Read before the frame for the same reason as the phases: the follower is placed from the
    // distance as it stood before the level moved on.
    const float distance = level->GetCurrentDistance();
    Frame();

    const engine::Vec4 bend = renderer.Globals().GetVector(CurveManager::CURVE_MULTIPLIER);
    EXPECT_NEAR(bend.x, CurveManager::Sway(m->curveXMin, m->curveXMax, phaseX), 1e-7f);
    EXPECT_NEAR(bend.y, CurveManager::Sway(m->curveYMin, m->curveYMax, phaseY), 1e-7f);
    // At a level moment a bend stuck at zero would pass the two comparisons above, so this makes
    // sure that they tested something.
    EXPECT_NE(bend.x, 0) << "not a moment the bend is level";

    // The follower rides along at the car's distance, keeping its height and side.
    engine::Object* follower = world->FindObjectOfType<DriveGame::TrackFollower>()->gameObject();
    EXPECT_FLOAT_EQ(follower->transform().localPosition().z, distance);
    EXPECT_FLOAT_EQ(follower->transform().localPosition().x, 3);
    EXPECT_FLOAT_EQ(follower->transform().localPosition().y, 4);

    engine::Object::Destroy(m->gameObject());
    // The multiplier is looked at only after a further frame, once the destruction has been
    // carried out.
    Frame();
    EXPECT_EQ(renderer.Globals().GetVector(CurveManager::CURVE_MULTIPLIER), engine::Vec4())
        << "no bend is left over for what is drawn next";
}

}  // namespace
