/*
 * Turns a camera's settings into view and projection matrices, where a matrix set by the game wins
 * over the derived one, and maps world points to the viewport through both.
 */
#include "engine/render/CameraData.h"

namespace engine {

float CameraData::AspectFor(int w, int h) const {
    if (aspect > 0) return aspect;
    return h > 0 ? static_cast<float>(w) / static_cast<float>(h) : 1.0f;
}

Mat4 CameraData::WorldToCameraMatrix() const {
    if (worldToCamera) return *worldToCamera;
    return Mat4::View(position, rotation);
}

Mat4 CameraData::ProjectionMatrix(float aspectRatio) const {
    if (projection) return *projection;
    if (orthographic) {
        float h = orthographicSize, w = orthographicSize * aspectRatio;
        return Mat4::Ortho(-w, w, -h, h, nearClip, farClip);
    }
    return Mat4::Perspective(fieldOfView, aspectRatio, nearClip, farClip);
}

// Inverts the final matrix instead of returning position, which a game-set matrix need not match.
Vec3 CameraData::EyePosition() const {
    return WorldToCameraMatrix().Inverse().MultiplyPoint3x4(Vec3::Zero());
}

Vec3 CameraData::WorldToViewportPoint(Vec3 world, float aspectRatio) const {
    Vec3 v = WorldToCameraMatrix().MultiplyPoint3x4(world);
    Vec4 clip = ProjectionMatrix(aspectRatio) * Vec4{v.x, v.y, v.z, 1};
    // A point in the camera's own plane has w near 0; the view's centre stands in for the
    // division.
    if (std::fabs(clip.w) < 1e-12f) return {0.5f, 0.5f, v.z};
    return {(clip.x / clip.w) * 0.5f + 0.5f, (clip.y / clip.w) * 0.5f + 0.5f, v.z};
}

}  // namespace engine
