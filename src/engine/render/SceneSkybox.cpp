/*
 * Swaps the renderer's skybox when enabled and restores the former one when disabled; applied_
 * records that the swap took place, so disabling after an enable that found no render system or
 * material changes nothing.
 */
#include "engine/render/SceneSkybox.h"

#include "engine/render/RenderSystem.h"

namespace engine {

DG_REGISTER_COMPONENT(SceneSkybox)

void SceneSkybox::OnEnable() {
    RenderSystem* rs = RenderSystem::Get();
    if (!rs || !material) return;
    previous_ = rs->renderer().Skybox();
    rs->renderer().SetSkybox(material);
    applied_ = true;
}

void SceneSkybox::OnDisable() {
    if (!applied_) return;
    applied_ = false;
    RenderSystem* rs = RenderSystem::Get();
    if (rs && rs->renderer().Skybox() == material) rs->renderer().SetSkybox(previous_);
    previous_.reset();
}

}  // namespace engine
