#include "gameplay/garage/GarageMirror.h"

DG_REGISTER_COMPONENT(DriveGame::GarageMirror)

namespace DriveGame {

void GarageMirror::OnWillRenderObject(engine::Camera& camera) {
    GarageReflection* rig = reflection.Get();
    if (!rig) return;
    // The reflection camera's view leaves the floor out; should it see the floor anyway,
    // the mirror must not draw itself into itself.
    if (&camera == rig->reflectionCamera.Get()) return;
    rig->Render(camera);
    if (!material) {
        engine::MeshRenderer* r = meshRenderer.Get();
        material = r ? r->material() : nullptr;
        if (material) rig->ModifyMaterial(*material);
    }
}

}  // namespace DriveGame
