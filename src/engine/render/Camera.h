#pragma once
// A camera on a scene object. Enabled cameras draw every frame in order of depth;
// a disabled one draws only when asked (Render), as the mirror's reflection camera
// does. Its view follows the object's pose unless the game sets the world-to-camera
// matrix itself; its projection follows the field of view and aspect unless set.
#include <memory>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/CameraData.h"

namespace engine {

class Camera : public Component {
    DG_COMPONENT("Camera")
public:
    float fieldOfView = 60;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    bool orthographic = false;
    float orthographicSize = 5;
    float depth = 0;  // lower draws first
    ClearFlags clearFlags = ClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    uint32_t cullingMask = 0xFFFFFFFFu;
    std::shared_ptr<RenderTexture> targetTexture;  // null: the screen

    template <class V>
    void Fields(V& v) {
        v("fieldOfView", fieldOfView);
        v("nearClipPlane", nearClipPlane);
        v("farClipPlane", farClipPlane);
        v("orthographic", orthographic);
        v("orthographicSize", orthographicSize);
        v("depth", depth);
        v("clearFlags", clearFlags);
        v("backgroundColor", backgroundColor);
        v("cullingMask", cullingMask);
    }

    Camera();

    // Width over height: set, or the target's (the screen's when there is none).
    float aspect() const;
    void SetAspect(float a) { aspect_ = a; }
    void ResetAspect() { aspect_ = 0; }
    int pixelWidth() const;
    int pixelHeight() const;

    Mat4 worldToCameraMatrix() const;
    void SetWorldToCameraMatrix(const Mat4& m) { worldToCamera_ = m; }
    void ResetWorldToCameraMatrix() { worldToCamera_.reset(); }
    Mat4 projectionMatrix() const;
    void SetProjectionMatrix(const Mat4& m) { projection_ = m; }
    void ResetProjectionMatrix() { projection_.reset(); }

    // (0, 0) lower-left, (1, 1) upper-right, z the distance in front.
    Vec3 WorldToViewportPoint(Vec3 world) const;
    // In pixels of the target, from the lower-left corner.
    Vec3 WorldToScreenPoint(Vec3 world) const;

    // Draws now, into the target, with the camera's image effects.
    void Render();
    CameraData ToCameraData() const;

    // The first enabled camera tagged "MainCamera".
    static Camera* main();
    // The camera drawing at this moment (inside OnWillRenderObject), or null.
    static Camera* Current() { return current_; }

private:
    float aspect_ = 0;
    std::optional<Mat4> worldToCamera_;
    std::optional<Mat4> projection_;
    uint32_t id_;
    static inline Camera* current_ = nullptr;
};

}  // namespace engine
