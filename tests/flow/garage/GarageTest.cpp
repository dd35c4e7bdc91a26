// The garage scene as the garage screen loads it: the car on the stand, the view cameras,
// turning by drag with its fling, and the mirror's matrices.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "flow/garage/Garage.h"
#include "gameplay/drive/look/Trail.h"
#include "gameplay/garage/GarageMirror.h"
#include "gameplay/garage/GarageReflection.h"
#include "support/HeadlessGame.h"

using DriveGame::Garage;
using DriveGame::GarageReflection;

namespace {

class GarageSceneTest : public testsupport::HeadlessGameTest {
protected:
    GarageSceneTest() : HeadlessGameTest("garage-scene") {}

    void SetUp() override {
        HeadlessGameTest::SetUp();
        MakeFlow({});
        auto op = platform->world().LoadSceneAsync("Garage");
        ASSERT_TRUE(op);
        ASSERT_TRUE(RunUntil([&] { return op->isDone(); }));
        garage = Garage::Instance();
        ASSERT_NE(garage, nullptr);
    }

    engine::PointerEventData At(float fractionX, int pointerId = 0) const {
        engine::PointerEventData e;
        e.pointerId = pointerId;
        e.position = {fractionX * static_cast<float>(garage->GetScreenWidth()), 10};
        e.pressPosition = e.position;
        return e;
    }

    Garage* garage = nullptr;
};

TEST_F(GarageSceneTest, AttachCarPutsTheNamedCarOnTheStandAndAnUnknownNameShowsNone) {
    garage->AttachCar("Coupe", engine::Color{1, 0, 0, 1}, CarFinishType::MATTE, nullptr, nullptr);
    DriveGame::Car* car = garage->GetCar();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(garage->GetCarName(), "Coupe");
    EXPECT_FLOAT_EQ(car->transform().localPosition().z, car->length / 2);

    garage->AttachCar("NoSuchCar", engine::Color{0, 0, 1, 1}, CarFinishType::STANDARD, nullptr, nullptr);
    EXPECT_EQ(garage->GetCar(), nullptr);
    EXPECT_EQ(garage->GetCarName(), "");
    // Changes without a car are ignored.
    garage->SetCarColor(engine::Color{0, 1, 0, 1});
    garage->UnsetCarHat();
}

TEST_F(GarageSceneTest, ACarOnTheStandLeavesNoTrail) {
    garage->AttachCar("Coupe", engine::Color{1, 0, 0, 1}, CarFinishType::MATTE, nullptr, nullptr);
    ASSERT_NE(garage->GetCar(), nullptr);
    auto trails = garage->GetCar()->gameObject()->GetComponentsInChildren<DriveGame::Trail>(true);
    ASSERT_FALSE(trails.empty()) << "the Coupe carries trail ribbons";
    for (DriveGame::Trail* t : trails) EXPECT_FALSE(t->isActive);
}

TEST_F(GarageSceneTest, CameraPrioritiesAndTheWheelViewReset) {
    auto* full = engine::VirtualCamera::FindByName("full");
    auto* wheel = engine::VirtualCamera::FindByName("wheel");
    auto* paint = engine::VirtualCamera::FindByName("paint");
    ASSERT_TRUE(full && wheel && paint);

    full->priority = 7;
    garage->SetActiveCamera(Garage::CameraType::FULL_VIEW);
    EXPECT_EQ(full->priority, 7) << "the active view keeps its priority";

    garage->Rotate(0.1f);
    const float turned = garage->GetCameraAngle();
    garage->SetActiveCamera(Garage::CameraType::WHEEL_VIEW);
    EXPECT_EQ(full->priority, 0);
    EXPECT_EQ(wheel->priority, 10);
    EXPECT_FLOAT_EQ(garage->GetCameraAngle(), turned) << "entering the wheel view keeps the yaw";

    garage->SetActiveCamera(Garage::CameraType::PAINT_VIEW);
    EXPECT_EQ(wheel->priority, 0);
    EXPECT_EQ(paint->priority, 10);
    EXPECT_FLOAT_EQ(garage->GetCameraAngle(), Garage::RESET_ANGLE);
    EXPECT_FLOAT_EQ(garage->GetDragSpeed(), garage->draggingRotateSpeedMin);
}

TEST_F(GarageSceneTest, DraggingTurnsTheViewAndTheFlingKeepsItsSense) {
    garage->ResetDrag();
    const float start = garage->GetCameraAngle();
    garage->OnPointerDown(At(0));
    // Let real time pass so the drag has a measurable speed.
    ASSERT_TRUE(RunUntil([&] { return engine::Time::realtimeSinceStartup() > 0.05; }));
    garage->OnDrag(At(1));
    EXPECT_NEAR(garage->GetCameraAngle(), std::fmod(start + garage->rotateScale, 360.0f), 1e-3);
    EXPECT_EQ(garage->GetAutoRotateDirection(), -1);
    garage->OnPointerUp(At(1));

    const float afterDrag = garage->GetCameraAngle();
    ASSERT_TRUE(RunUntil([&] { return std::fabs(garage->GetCameraAngle() - afterDrag) > 1; }));
    EXPECT_GT(garage->GetCameraAngle(), afterDrag) << "the automatic turn goes on raising the angle";
    EXPECT_GT(garage->GetCameraAngle(), -360);
    EXPECT_LT(garage->GetCameraAngle(), 360);
}

TEST_F(GarageSceneTest, DragSpeedIsCappedAndADragWithoutTimeStepKeepsThePreviousSpeed) {
    garage->ResetDrag();
    garage->OnPointerDown(At(0.2f));
    // No time between the press and the move: the flick counts as the fastest one.
    garage->OnDrag(At(0.6f));
    EXPECT_FLOAT_EQ(garage->GetDragSpeed(), garage->draggingRotateSpeedMax);
    // And a second event at the same instant that does not move: no speed can be measured.
    garage->OnDrag(At(0.6f));
    EXPECT_TRUE(std::isfinite(garage->GetDragSpeed()));
    EXPECT_FLOAT_EQ(garage->GetDragSpeed(), garage->draggingRotateSpeedMax);
    EXPECT_TRUE(std::isfinite(garage->GetCameraAngle()));

    // A second finger does not turn the view.
    const float angle = garage->GetCameraAngle();
    garage->OnDrag(At(0.9f, 1));
    EXPECT_FLOAT_EQ(garage->GetCameraAngle(), angle);
}

TEST_F(GarageSceneTest, DestroyClearsTheCar) {
    garage->AttachCar("Coupe", engine::Color{1, 1, 1, 1}, CarFinishType::STANDARD, nullptr, nullptr);
    ASSERT_NE(garage->GetCar(), nullptr);
    garage->Destroy();
    EXPECT_EQ(garage->GetCar(), nullptr);
}

TEST_F(GarageSceneTest, TheMirrorLeavesInvertedCullingOffAndGivesTheFloorItsImage) {
    auto* mainCam = engine::Camera::main();
    auto* mirror = platform->world().FindObjectOfType<DriveGame::GarageMirror>();
    ASSERT_TRUE(mainCam && mirror);
    mirror->OnWillRenderObject(*mainCam);
    engine::RenderSystem* rs = engine::RenderSystem::Get();
    ASSERT_NE(rs, nullptr);
    EXPECT_FALSE(rs->renderer().InvertCulling());
    ASSERT_TRUE(mirror->GetMaterial());
    GarageReflection* rig = mirror->reflection.Get();
    ASSERT_TRUE(rig && rig->reflectionCamera.Get());
    EXPECT_EQ(mirror->GetMaterial()->GetTexture("_PlanarReflectionTex"),
              rig->reflectionCamera->targetTexture);
}

// The mirror's three matrices on a floor at y = 0 (offset 0).
TEST(GarageReflectionMath, ReflectionMirrorsThroughThePlaneAndTheObliqueNearPlaneIsTheMirror) {
    const engine::Mat4 m = GarageReflection::CalculateReflectionMatrix({0, 1, 0, 0});
    const engine::Vec3 p = m.MultiplyPoint3x4({1, 2, 3});
    EXPECT_NEAR(p.x, 1, 1e-5);
    EXPECT_NEAR(p.y, -2, 1e-5);
    EXPECT_NEAR(p.z, 3, 1e-5);

    // A tilted plane: a point on it stays put.
    const engine::Vec3 n = engine::Vec3{1, 2, 0.5f}.Normalized();
    const engine::Vec3 onPlane{0, 1, 0};
    const engine::Vec4 plane{n.x, n.y, n.z, -engine::Vec3::Dot(n, onPlane)};
    const engine::Vec3 q = GarageReflection::CalculateReflectionMatrix(plane).MultiplyPoint3x4(onPlane);
    EXPECT_NEAR(engine::Vec3::Distance(q, onPlane), 0, 1e-5);

    // A view-space plane in front of the camera becomes the near plane: points on it
    // land at clip depth -1 (OpenGL-style, the camera looking down +z in view space of a
    // left-handed world is handled by the projection itself).
    const engine::Mat4 proj = engine::Mat4::Perspective(60, 1.5f, 0.3f, 100);
    // Plane through the view-space point (0, -1, 5) facing up.
    const engine::Vec4 clip{0, 1, 0, 1};
    const engine::Mat4 oblique = GarageReflection::CalculateObliqueMatrix(proj, clip);
    for (engine::Vec3 v : {engine::Vec3{0, -1, 5}, engine::Vec3{2, -1, 8}, engine::Vec3{-1, -1, 20}}) {
        const engine::Vec4 c = oblique * engine::Vec4{v.x, v.y, v.z, 1};
        const engine::Vec4 c0 = proj * engine::Vec4{v.x, v.y, v.z, 1};
        if (std::fabs(c.w) < 1e-6f) continue;
        EXPECT_NEAR(c.z / c.w, -1, 1e-3) << v.x << "," << v.y << "," << v.z;
        EXPECT_NEAR(c.x, c0.x, 1e-5) << "x and y of the projection stay";
    }
}

}  // namespace
