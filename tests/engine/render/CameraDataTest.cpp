#include <gtest/gtest.h>

#include "engine/render/CameraData.h"

namespace engine {
namespace {

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(CameraDataTest, PerspectiveProjectsKnownPoints) {
    CameraData cam;
    cam.fieldOfView = 90;
    cam.nearClip = 1;
    cam.farClip = 100;
    struct Case {
        const char* name;
        Vec3 world;
        Vec3 viewport;
    };
    // Camera at the origin looking down +Z, with +X to the right and +Y up.
    const Case cases[] = {
        {"straight ahead", {0, 0, 10}, {0.5f, 0.5f, 10}},
        {"right edge", {10, 0, 10}, {1, 0.5f, 10}},
        {"top edge", {0, 10, 10}, {0.5f, 1, 10}},
        {"lower-left quarter", {-5, -5, 10}, {0.25f, 0.25f, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectNear(cam.WorldToViewportPoint(c.world, 1), c.viewport);
    }
    // Depth: near maps to -1 and far to +1 in clip space, GL style.
    Mat4 p = cam.ProjectionMatrix(1);
    Vec4 nearClip = p * Vec4{0, 0, 1, 1}, farClip = p * Vec4{0, 0, 100, 1};
    EXPECT_NEAR(nearClip.z / nearClip.w, -1, 1e-5f);
    EXPECT_NEAR(farClip.z / farClip.w, 1, 1e-5f);
    // A wide target stretches x only.
    ExpectNear(cam.WorldToViewportPoint({20, 0, 10}, 2), {1, 0.5f, 10});
}

TEST(CameraDataTest, PoseMovesAndTurnsTheView) {
    CameraData cam;
    cam.fieldOfView = 90;
    cam.position = {0, 0, -10};
    ExpectNear(cam.WorldToViewportPoint({0, 0, 0}, 1), {0.5f, 0.5f, 10});
    cam.position = {0, 0, 0};
    cam.rotation = Quat::Euler(0, 90, 0);  // yaw right: looks down +X, +Z now on the left
    ExpectNear(cam.WorldToViewportPoint({10, 0, 0}, 1), {0.5f, 0.5f, 10});
    ExpectNear(cam.WorldToViewportPoint({10, 0, 10}, 1), {0, 0.5f, 10});
}

TEST(CameraDataTest, GameSetMatricesReplaceThePose) {
    CameraData cam;
    cam.position = {1, 2, 3};
    Mat4 view = Mat4::View({0, 5, 0}, Quat::Euler(90, 0, 0));  // looking straight down
    cam.worldToCamera = view;
    Mat4 proj = Mat4::Ortho(-1, 1, -1, 1, 0.1f, 50);
    cam.projection = proj;
    EXPECT_EQ(cam.WorldToCameraMatrix().m[13], view.m[13]);
    EXPECT_EQ(cam.ProjectionMatrix(3).m[0], proj.m[0]);  // the aspect no longer matters
    ExpectNear(cam.EyePosition(), {0, 5, 0});
    ExpectNear(cam.WorldToViewportPoint({0, 0, 0}, 1), {0.5f, 0.5f, 5});

    // A mirrored view (the reflection camera's) still reports its eye below the mirror.
    Mat4 mirror = Mat4::Scale({1, -1, 1});
    cam.worldToCamera = view * mirror;
    ExpectNear(cam.EyePosition(), {0, -5, 0});
}

TEST(CameraDataTest, OrthographicSizeIsHalfTheHeight) {
    CameraData cam;
    cam.orthographic = true;
    cam.orthographicSize = 4;
    ExpectNear(cam.WorldToViewportPoint({0, 4, 5}, 0.5f), {0.5f, 1, 5});
    ExpectNear(cam.WorldToViewportPoint({2, 0, 5}, 0.5f), {1, 0.5f, 5});
}

TEST(CameraDataTest, AspectComesFromTheTargetUnlessSet) {
    CameraData cam;
    EXPECT_FLOAT_EQ(cam.AspectFor(540, 960), 0.5625f);
    EXPECT_FLOAT_EQ(cam.AspectFor(10, 0), 1);
    cam.aspect = 2;
    EXPECT_FLOAT_EQ(cam.AspectFor(540, 960), 2);
}

TEST(CameraDataTest, LayerMask) {
    CameraData cam;
    cam.cullingMask = (1u << 0) | (1u << 5);
    EXPECT_TRUE(cam.SeesLayer(0));
    EXPECT_TRUE(cam.SeesLayer(5));
    EXPECT_FALSE(cam.SeesLayer(4));
    EXPECT_FALSE(cam.SeesLayer(-1));
    EXPECT_FALSE(cam.SeesLayer(32));
}

}  // namespace
}  // namespace engine
