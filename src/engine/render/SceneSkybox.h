#pragma once
// A scene's sky: while enabled, its material is the renderer's skybox, drawn behind
// everything by the cameras that clear with the sky. Switched off or destroyed, it puts back
// the skybox it replaced, unless something else has taken the skybox since (the level
// lighting's tinted copy, which puts this one back itself).
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Material.h"

namespace engine {

class SceneSkybox : public Component {
    DG_COMPONENT("SceneSkybox")
public:
    std::shared_ptr<Material> material;

    template <class V>
    void Fields(V& v) {
        v("material", material);
    }

    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<Material> previous_;
    bool applied_ = false;
};

}  // namespace engine
