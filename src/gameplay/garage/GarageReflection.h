#pragma once
// The garage floor's mirror rig: a reflection camera that draws the scene mirrored in
// the rig's plane (its world position and up direction) into an image that the floor's
// material shows. The reflection camera is disabled in the scene and draws only when
// asked; its culling mask leaves the floor's layer out, so it never sees the mirror.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"

namespace DriveGame {

class GarageReflection : public engine::Component {
    DG_COMPONENT("DriveGame.GarageReflection")
public:
    // The floor material's texture property that shows the mirror image.
    std::string reflectionSampler = "_PlanarReflectionTex";
    // Lifts the clip plane a little so the floor's own edge does not show in the image.
    float clipPlaneOffset = 0.07f;
    engine::Ref<engine::Camera> reflectionCamera;
    // Size of the mirror image made when the reflection camera has no target of its own.
    int textureSize = 512;

    template <class V>
    void Fields(V& v) {
        v("reflectionSampler", reflectionSampler);
        v("clipPlaneOffset", clipPlaneOffset);
        v("reflectionCamera", reflectionCamera);
        v("textureSize", textureSize);
    }

    void Awake() override;

    void Render(engine::Camera& camera) { RenderReflectionFor(camera, reflectionCamera.Get()); }
    // Points the material's reflectionSampler at the reflection camera's image.
    void ModifyMaterial(engine::Material& material) const;
    // Draws the mirror image for cam with reflectCam; nothing without a reflection camera.
    void RenderReflectionFor(engine::Camera& cam, engine::Camera* reflectCam);

    // The reflection in the plane (a, b, c, d): points p with a x + b y + c z + d = 0 stay.
    static engine::Mat4 CalculateReflectionMatrix(engine::Vec4 plane);
    // The plane through pos with normal in cam's view space, pushed clipPlaneOffset along
    // the normal; sideSign flips it.
    engine::Vec4 CameraSpacePlane(const engine::Mat4& worldToCamera, engine::Vec3 pos, engine::Vec3 normal,
                                  float sideSign) const;
    // The projection with its near plane replaced by clipPlane (view space).
    static engine::Mat4 CalculateObliqueMatrix(const engine::Mat4& projection, engine::Vec4 clipPlane);
};

}  // namespace DriveGame
