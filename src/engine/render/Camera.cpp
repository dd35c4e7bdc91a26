#include "engine/render/Camera.h"

#include "engine/core/World.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/RenderSystem.h"

namespace engine {

DG_REGISTER_COMPONENT(Camera)

namespace {
uint32_t NextCameraId() {
    static uint32_t next = 1;
    return next++;
}
}  // namespace

Camera::Camera() : id_(NextCameraId()) {}

int Camera::pixelWidth() const {
    if (targetTexture) return targetTexture->Width();
    RenderSystem* rs = RenderSystem::Get();
    return rs ? rs->renderer().ScreenWidth() : 1;
}

int Camera::pixelHeight() const {
    if (targetTexture) return targetTexture->Height();
    RenderSystem* rs = RenderSystem::Get();
    return rs ? rs->renderer().ScreenHeight() : 1;
}

float Camera::aspect() const { return ToCameraData().AspectFor(pixelWidth(), pixelHeight()); }

CameraData Camera::ToCameraData() const {
    CameraData d;
    d.id = id_;
    d.position = gameObject() ? transform().position() : Vec3{};
    d.rotation = gameObject() ? transform().rotation() : Quat{};
    d.fieldOfView = fieldOfView;
    d.nearClip = nearClipPlane;
    d.farClip = farClipPlane;
    d.orthographic = orthographic;
    d.orthographicSize = orthographicSize;
    d.aspect = aspect_;
    d.worldToCamera = worldToCamera_;
    d.projection = projection_;
    d.target = targetTexture;
    d.clearFlags = clearFlags;
    d.backgroundColor = backgroundColor;
    d.cullingMask = cullingMask;
    return d;
}

Mat4 Camera::worldToCameraMatrix() const { return ToCameraData().WorldToCameraMatrix(); }

Mat4 Camera::projectionMatrix() const { return ToCameraData().ProjectionMatrix(aspect()); }

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    return ToCameraData().WorldToViewportPoint(world, aspect());
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    Vec3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

void Camera::Render() {
    RenderSystem* rs = RenderSystem::Get();
    if (!rs || !gameObject()) return;
    Renderer& r = rs->renderer();
    std::vector<ImageEffect*> effects;
    for (const auto& c : gameObject()->components())
        if (auto* e = dynamic_cast<ImageEffect*>(c.get()); e && c->isActiveAndEnabled()) effects.push_back(e);

    Camera* outer = current_;
    current_ = this;
    CameraData d = ToCameraData();
    // The screen's picture is drawn multisampled where the backend can, into an image that
    // the effects (or a plain resolve) then carry to the screen; where it has its edges
    // smoothed instead, the effects' last pass (or a smoothing pass) does that on the way.
    // A camera that draws over what is already there (no colour clear) draws straight onto it.
    const bool clearsColour = clearFlags == ClearFlags::Skybox || clearFlags == ClearFlags::SolidColor;
    const bool toScreen = !targetTexture && clearsColour;
    const int samples = toScreen ? r.ScreenSamples() : 1;
    const bool smooth = toScreen && r.ScreenEdgeSmoothing();
    if (effects.empty() && samples == 1 && !smooth) {
        r.RenderCamera(d);
    } else if (effects.empty()) {
        int w = pixelWidth(), h = pixelHeight();
        d.aspect = d.AspectFor(w, h);
        auto picture = r.Temporaries().Get(w, h, true, samples);
        d.target = picture;
        r.RenderCamera(d);
        if (smooth)
            r.SmoothEdges(picture, nullptr);
        else
            r.Resolve(picture, nullptr);
        r.Temporaries().Release(picture);
    } else {
        // Draw into a temporary image and let each effect carry it one step on; the
        // last one writes the camera's real target.
        int w = pixelWidth(), h = pixelHeight();
        d.aspect = d.AspectFor(w, h);
        auto source = r.Temporaries().Get(w, h, true, samples);
        d.target = source;
        r.RenderCamera(d);
        for (size_t i = 0; i < effects.size(); i++) {
            bool last = i + 1 == effects.size();
            std::shared_ptr<RenderTexture> dest = last ? targetTexture : r.Temporaries().Get(w, h, false);
            effects[i]->OnRenderImage(r, source, dest);
            r.Temporaries().Release(source);
            source = dest;
        }
    }
    current_ = outer;
}

Camera* Camera::main() {
    World* w = World::Get();
    if (!w) return nullptr;
    for (Camera* cam : w->FindObjectsOfType<Camera>())
        if (cam->enabled() && cam->gameObject()->CompareTag("MainCamera")) return cam;
    return nullptr;
}

}  // namespace engine
