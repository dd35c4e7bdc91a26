#pragma once
// What one camera render needs: where it looks from (a pose and a field of view, or
// matrices the game sets itself, as the mirror camera does), what it draws (layer
// mask), how it starts (clear) and where it draws (the screen or a render image).
//
// View space is the world's convention: left-handed, +X right, +Y up, the camera
// looking down +Z. The projection is OpenGL style (Mat4::Perspective): clip z in
// [-w, w], near at -1. Both stay as they are at the GL boundary (see GLRenderer.cpp).
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/core/Math.h"
#include "engine/render/RenderTexture.h"

namespace engine {

enum class ClearFlags { Skybox, SolidColor, DepthOnly, Nothing };

struct CameraData {
    // Identifies the camera to draw callbacks (a mirror ignores its own camera).
    uint32_t id = 0;

    Vec3 position;
    Quat rotation;
    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000;
    bool orthographic = false;
    float orthographicSize = 5;  // half the view height
    // Width over height; 0 takes it from the target.
    float aspect = 0;

    // Set by the game: these replace the pose-derived matrices.
    std::optional<Mat4> worldToCamera;
    std::optional<Mat4> projection;

    std::shared_ptr<RenderTexture> target;  // null: the screen
    ClearFlags clearFlags = ClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    uint32_t cullingMask = 0xFFFFFFFFu;

    bool SeesLayer(int layer) const { return layer >= 0 && layer < 32 && ((cullingMask >> layer) & 1u); }
    float AspectFor(int targetWidth, int targetHeight) const;
    Mat4 WorldToCameraMatrix() const;
    Mat4 ProjectionMatrix(float aspectRatio) const;
    // The eye in world space, read from the final world-to-camera matrix.
    Vec3 EyePosition() const;
    // (0, 0) is the lower-left corner of the view and (1, 1) the upper-right; z is the
    // distance in front of the camera.
    Vec3 WorldToViewportPoint(Vec3 world, float aspectRatio) const;
};

}  // namespace engine
