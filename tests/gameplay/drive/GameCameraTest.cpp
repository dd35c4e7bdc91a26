// The camera director (switching by name, forced cuts, unknown names, the level's choice from
// the road ahead) and the camera shake.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/VirtualCamera.h"
#include "gameplay/drive/DriveRig.h"

namespace {

using DriveGame::GameCamera;
using drivetest::DriveRig;

class GameCameraTest : public DriveRig {
protected:
    int Priority(const std::string& name) const { return Director()->GetVirtualCamera(name)->priority; }
};

TEST_F(GameCameraTest, SwitchingByNameMovesThePriorityAndForceCutsTheMainCamera) {
    MakeLevel(Map("60000,point,1,0\n"));
    Start();
    GameCamera* d = Director();
    ASSERT_EQ(d->GetActiveCameraName(), "normal");
    EXPECT_EQ(Priority("normal"), GameCamera::ACTIVE_PRIORITY);
    EXPECT_EQ(Priority("intro"), GameCamera::INACTIVE_PRIORITY);

    d->SetActiveCamera("side", false);
    EXPECT_EQ(d->GetActiveCameraName(), "side");
    EXPECT_EQ(Priority("side"), GameCamera::ACTIVE_PRIORITY);
    EXPECT_EQ(Priority("normal"), GameCamera::INACTIVE_PRIORITY);

    // The same camera again changes nothing unless forced.
    engine::VirtualCamera* side = d->GetVirtualCamera("side");
    side->priority = 55;
    d->SetActiveCamera("side", false);
    EXPECT_EQ(side->priority, 55);

    // Forced: the main camera jumps to the camera's pose at once.
    side->transform().SetPositionAndRotation({7, 8, 9}, engine::Quat::Euler(0, 30, 0));
    d->SetActiveCamera("side", true);
    EXPECT_EQ(side->priority, GameCamera::ACTIVE_PRIORITY);
    engine::Object* main = d->mainCamera.Get();
    EXPECT_NEAR((main->transform().position() - engine::Vec3(7, 8, 9)).Length(), 0, 1e-4);
    EXPECT_LT(engine::Quat::Angle(main->transform().rotation(), engine::Quat::Euler(0, 30, 0)), 0.01f);
}

TEST_F(GameCameraTest, AnUnknownNameKeepsTheCurrentCamera) {
    MakeLevel(Map("60000,point,1,0\n"));
    Start();
    GameCamera* d = Director();
    engine::LogCapture log;
    d->SetActiveCamera("nowhere", false);
    d->SetActiveCamera("nowhere", true);
    EXPECT_EQ(d->GetActiveCameraName(), "normal");
    EXPECT_EQ(Priority("normal"), GameCamera::ACTIVE_PRIORITY);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);  // said once
    EXPECT_EQ(d->GetVirtualCamera("nowhere"), nullptr);
}

TEST_F(GameCameraTest, TheLevelTakesIntroThenThePieceHalfASecondAheadThenOutro) {
    // Lead-in 2 s: the car starts 300 before 0, more than 2 s of driving: the intro camera.
    // The "side" piece spans 200 ... 300; a piece naming a camera the scene lacks keeps the
    // camera in use; the last note ends the map.
    MakeLevel(Map("6000,point,1,0\n", "T100,2\nSide,1\nLost,1\nT100,1\n", "", 2000),
              {{"introTrackCount", 4}});
    Start();
    EXPECT_EQ(Director()->GetActiveCameraName(), "intro");
    struct Step {
        float distance;  // once the car passes it
        const char* camera;
    };
    // The side piece is ahead from 150 (its start at 200 is also the previous piece's end,
    // which wins); the lost piece from 250 to 350 keeps it.
    const Step steps[] = {{-205, "intro"}, {-195, "normal"}, {145, "normal"}, {155, "side"},
                          {245, "side"},   {260, "side"},    {340, "side"},   {360, "normal"}};
    for (const Step& s : steps) {
        ASSERT_TRUE(FrameUntil([&] { return level->GetCurrentDistance() > s.distance; }, 1000));
        EXPECT_EQ(Director()->GetActiveCameraName(), s.camera) << "at " << level->GetCurrentDistance();
    }
    ASSERT_TRUE(FrameUntil([&] { return level->HasEnded(); }, 600));
    Frame();
    EXPECT_EQ(Director()->GetActiveCameraName(), "outro");
}

TEST_F(GameCameraTest, TheFollowPointsTakeTheRoadPoseAndTheCarsPosition) {
    MakeLevel(Map("60000,point,1,0\n", "Turn,1\nT100,1\n"));
    Start();
    ASSERT_TRUE(FrameUntil([&] { return level->GetCurrentDistance() > 150; }, 600));
    GameCamera* d = Director();
    const engine::Quat turned = engine::Quat::Euler(0, 90, 0);
    EXPECT_LT(engine::Quat::Angle(d->followCamera->transform().localRotation(), turned), 0.01f);
    EXPECT_LT(engine::Quat::Angle(d->followNoRotCamera->transform().localRotation(), turned), 0.01f);
    EXPECT_NEAR(
        (d->followNoRotCamera->transform().localPosition() - Car()->transform().localPosition()).Length(), 0,
        1e-3);
    d->UpdateCarTransform();
    EXPECT_NEAR(
        (d->followTransformCamera->transform().localPosition() - Car()->transform().position()).Length(), 0,
        1e-3);
}

TEST_F(GameCameraTest, HitsAndCrashesShakeTheCamera) {
    MakeLevel(Map("60000,point,1,0\n"));
    Start();
    CameraShake* shake = world->FindObjectOfType<CameraShake>();
    ASSERT_NE(shake, nullptr);
    struct Case {
        Music::HitResult result;
        float amount, duration;
    };
    const Case cases[] = {{Music::HitResult::Good, 1.5f, 0.3f},
                          {Music::HitResult::Normal, 1.0f, 0.3f},
                          {Music::HitResult::Bad, 0.7f, 0},
                          {Music::HitResult::None, 0.7f, 0}};
    for (const Case& c : cases) {
        shake->Shake(0.7f, 0);
        level->OnRecordHit(&level->Note(0), c.result);
        EXPECT_FLOAT_EQ(shake->shakeAmount, c.amount) << static_cast<int>(c.result);
        EXPECT_FLOAT_EQ(shake->shakeDuration, c.duration) << static_cast<int>(c.result);
    }
}

TEST_F(GameCameraTest, AShakeRunsOnRealTimeAndReturnsToRest) {
    engine::Object* cam = engine::Object::Create("Cam");
    cam->transform().SetLocalPosition({1, 2, 3});
    auto* shake = cam->AddComponent<CameraShake>();
    shake->camTransform = engine::Ref<engine::Object>(cam);
    shake->OnEnable();  // takes the rest position of the transform just given
    Frame();
    game->PauseGame();  // time stands still; the shake does not
    shake->Shake(1.5f, 0.3f);
    bool moved = false;
    for (int i = 0; i < 29; ++i) {
        Frame();
        moved = moved || (cam->transform().localPosition() - engine::Vec3(1, 2, 3)).Length() > 1e-4f;
        ASSERT_GT(shake->shakeDuration, 0) << "frame " << i;
    }
    EXPECT_TRUE(moved);
    Frame(2);  // 0.3 s have passed
    EXPECT_LE(shake->shakeDuration, 0);
    Frame();
    EXPECT_EQ(shake->shakeDuration, 0);
    EXPECT_EQ(cam->transform().localPosition(), engine::Vec3(1, 2, 3));
    EXPECT_EQ(shake->GetOriginalPosition(), engine::Vec3(1, 2, 3));
    game->ResumeGame();
}

}  // namespace
