#pragma once
// The garage floor: whenever a camera is about to draw it, the mirror image is drawn for
// that camera first. The first time, the floor's own material copy is bound to the image.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/WillRenderObject.h"
#include "gameplay/garage/GarageReflection.h"

namespace DriveGame {

class GarageMirror : public engine::Component, public engine::WillRenderObject {
    DG_COMPONENT("DriveGame.GarageMirror")
public:
    engine::Ref<GarageReflection> reflection;
    engine::Ref<engine::MeshRenderer> meshRenderer;

    template <class V>
    void Fields(V& v) {
        v("reflection", reflection);
        v("meshRenderer", meshRenderer);
    }

    void OnWillRenderObject(engine::Camera& camera) override;
    const std::shared_ptr<engine::Material>& GetMaterial() const { return material; }

private:
    std::shared_ptr<engine::Material> material;
};

}  // namespace DriveGame
