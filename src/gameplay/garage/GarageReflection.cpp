/*
 * Draws the mirrored scene with a second camera. For each request RenderReflectionFor builds a
 * reflection matrix from the rig's pose, puts it in front of the viewing camera's view matrix, and
 * bends the projection so that its near plane lies on the mirror. Awake provides the image that
 * ModifyMaterial later binds to the floor's material.
 */
#include "gameplay/garage/GarageReflection.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"

DG_REGISTER_COMPONENT(DriveGame::GarageReflection)

namespace DriveGame {

namespace {

// Column-major element access: row r, column c.
float& At(engine::Mat4& m, int r, int c) { return m.m[c * 4 + r]; }
float At(const engine::Mat4& m, int r, int c) { return m.m[c * 4 + r]; }

float Sign(float v) { return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f); }

}  // namespace

void GarageReflection::Awake() {
    engine::Camera* cam = reflectionCamera.Get();
    // A target already set on the camera is kept, whatever textureSize says.
    if (cam && !cam->targetTexture && textureSize > 0)
        cam->targetTexture = engine::RenderTexture::Create(textureSize, textureSize, true);
}

void GarageReflection::ModifyMaterial(engine::Material& material) const {
    engine::Camera* cam = reflectionCamera.Get();
    // Binds the texture the camera holds at this moment, so Awake must have made it by then.
    if (cam) material.SetTexture(reflectionSampler, cam->targetTexture);
}

// Needs a unit normal, or the result also scales. For the plane y = 2, p is (0, 1, 0, -2) and a
// point at y 5 lands at -5 + 4 = -1.
engine::Mat4 GarageReflection::CalculateReflectionMatrix(engine::Vec4 p) {
    engine::Mat4 m;
    At(m, 0, 0) = 1 - 2 * p.x * p.x;
    At(m, 0, 1) = -2 * p.x * p.y;
    At(m, 0, 2) = -2 * p.x * p.z;
    At(m, 0, 3) = -2 * p.x * p.w;
    At(m, 1, 0) = -2 * p.y * p.x;
    At(m, 1, 1) = 1 - 2 * p.y * p.y;
    At(m, 1, 2) = -2 * p.y * p.z;
    At(m, 1, 3) = -2 * p.y * p.w;
    At(m, 2, 0) = -2 * p.z * p.x;
    At(m, 2, 1) = -2 * p.z * p.y;
    At(m, 2, 2) = 1 - 2 * p.z * p.z;
    At(m, 2, 3) = -2 * p.z * p.w;
    At(m, 3, 0) = 0;
    At(m, 3, 1) = 0;
    At(m, 3, 2) = 0;
    At(m, 3, 3) = 1;
    return m;
}

engine::Vec4 GarageReflection::CameraSpacePlane(const engine::Mat4& worldToCamera, engine::Vec3 pos,
                                                engine::Vec3 normal, float sideSign) const {
    const engine::Vec3 offsetPos = pos + normal * clipPlaneOffset;
    const engine::Vec3 q = worldToCamera.MultiplyPoint3x4(offsetPos);
    const engine::Vec3 n = worldToCamera.MultiplyVector(normal).Normalized() * sideSign;
    // The last component makes the plane equation zero at q, the offset point in view space.
    return {n.x, n.y, n.z, -engine::Vec3::Dot(q, n)};
}

engine::Mat4 GarageReflection::CalculateObliqueMatrix(const engine::Mat4& projection, engine::Vec4 plane) {
    const engine::Vec4 corner{Sign(plane.x), Sign(plane.y), 1, 1};
    // The view-space point of the far clip corner on the side the plane faces.
    const engine::Vec4 v = projection.Inverse() * corner;
    const float dot = plane.x * v.x + plane.y * v.y + plane.z * v.z + plane.w * v.w;
    // This scale makes s · v equal 2. With the fourth row giving 1 at that corner, the new depth
    // there is 2 - 1 = 1, still on the far plane.
    const engine::Vec4 s = plane * (2.0f / dot);
    engine::Mat4 m = projection;
    // Third row = s minus fourth row: points on the plane get s · p = 0, hence z = -w, which is
    // the near plane of a -1 to 1 depth range.
    At(m, 2, 0) = s.x - At(projection, 3, 0);
    At(m, 2, 1) = s.y - At(projection, 3, 1);
    At(m, 2, 2) = s.z - At(projection, 3, 2);
    At(m, 2, 3) = s.w - At(projection, 3, 3);
    return m;
}

void GarageReflection::RenderReflectionFor(engine::Camera& cam, engine::Camera* reflectCam) {
    if (!reflectCam) return;
    engine::RenderSystem* rs = engine::RenderSystem::Get();
    engine::Renderer* renderer = rs ? &rs->renderer() : nullptr;
    // Mirroring reverses the triangles' winding, so without this the front faces would be culled.
    // It is switched off again after the draw.
    if (renderer) renderer->SetInvertCulling(true);

    engine::Transform& camPose = cam.transform();
    const engine::Vec3 euler = camPose.eulerAngles();
    engine::Transform& reflectPose = reflectCam->transform();
    reflectPose.SetEulerAngles({-euler.x, euler.y, euler.z});
    reflectPose.SetPosition(camPose.position());

    const engine::Vec3 pos = transform().position();
    const engine::Vec3 normal = transform().up();
    // Moves the mirror plane up the normal by the offset, onto the plane used for clipping. With
    // the floor at y 0 and an offset of 0.07, an eye at y 1 is mirrored to -0.86.
    const float d = -engine::Vec3::Dot(normal, pos) - clipPlaneOffset;
    const engine::Mat4 reflection = CalculateReflectionMatrix({normal.x, normal.y, normal.z, d});
    const engine::Vec3 mirroredEye = reflection.MultiplyPoint(camPose.position());
    // World points are reflected first and then seen by the viewing camera, so the order of the
    // factors matters.
    const engine::Mat4 worldToCamera = cam.worldToCameraMatrix() * reflection;
    reflectCam->SetWorldToCameraMatrix(worldToCamera);

    // Uses the mirrored view matrix, so the side the floor's normal points to stays in the image.
    const engine::Vec4 clipPlane = CameraSpacePlane(worldToCamera, pos, normal, 1.0f);
    reflectCam->SetProjectionMatrix(CalculateObliqueMatrix(cam.projectionMatrix(), clipPlane));

    reflectPose.SetPosition(mirroredEye);
    reflectPose.SetEulerAngles({-euler.x, euler.y, euler.z});
    reflectCam->Render();

    if (renderer) renderer->SetInvertCulling(false);
}

}  // namespace DriveGame
