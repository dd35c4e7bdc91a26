/*
 * Turns a component into queued draw items, pairing submeshes with material slots by index. The
 * copying accessors replace entries of sharedMaterials in place, so a later Submit picks up the
 * copies with no extra step. Listeners are not told at submit time: the first item carries a
 * callback that reaches them when it is run.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/WillRenderObject.h"

namespace engine {

DG_REGISTER_COMPONENT(MeshRenderer)

std::shared_ptr<Material> MeshRenderer::sharedMaterial() const {
    return sharedMaterials.empty() ? nullptr : sharedMaterials[0];
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (sharedMaterials.empty())
        sharedMaterials.push_back(std::move(m));
    else
        sharedMaterials[0] = std::move(m);
}

std::shared_ptr<Material> MeshRenderer::OwnCopy(size_t i) {
    auto& m = sharedMaterials[i];
    // An empty slot stays null, and a slot already holding one of this renderer's copies is
    // returned as it is, so repeated calls do not copy again.
    if (!m || std::find(copies_.begin(), copies_.end(), m.get()) != copies_.end()) return m;
    auto copy = Material::CopyOf(*m);
    copy->SetName(m->Name() + " (copy)");
    copies_.push_back(copy.get());
    m = copy;
    return m;
}

std::shared_ptr<Material> MeshRenderer::material() { return sharedMaterials.empty() ? nullptr : OwnCopy(0); }

const std::vector<std::shared_ptr<Material>>& MeshRenderer::materials() {
    for (size_t i = 0; i < sharedMaterials.size(); i++) OwnCopy(i);
    return sharedMaterials;
}

void MeshRenderer::Submit(Renderer& renderer) {
    if (!mesh) return;
    Object* obj = gameObject();
    // Components of this object that want to hear when a camera is about to draw it (the
    // object remembers its answer until its components change).
    const bool listeners = obj->GetComponent<WillRenderObject>() != nullptr;
    // The shorter list decides: 3 submeshes with 2 materials queue submeshes 0 and 1 only.
    int n = std::min(mesh->SubMeshCount(), static_cast<int>(sharedMaterials.size()));
    for (int i = 0; i < n; i++) {
        DrawItem d;
        d.mesh = mesh;
        d.submesh = i;
        d.material = sharedMaterials[static_cast<size_t>(i)];
        d.model = transform().localToWorldMatrix();
        d.determinant = transform().worldDeterminant();
        d.layer = obj->layer;
        d.sortingOrder = sortingOrder;
        if (listeners && i == 0) {
            // Holds a Ref rather than this, because the callback outlives Submit and the component
            // may be gone by the time it runs.
            d.onWillRender = [ref = Ref<MeshRenderer>(this)](const CameraData&) {
                MeshRenderer* self = ref.Get();
                Camera* cam = Camera::Current();
                if (!self || !cam || self->notifying_) return;
                self->notifying_ = true;
                for (const auto& c : self->gameObject()->components())
                    if (auto* l = dynamic_cast<WillRenderObject*>(c.get()); l && c->isActiveAndEnabled())
                        l->OnWillRenderObject(*cam);
                // Looked up again because a listener may have destroyed this renderer during the
                // loop.
                if (MeshRenderer* still = ref.Get()) still->notifying_ = false;
            };
        }
        renderer.Submit(std::move(d));
    }
}

}  // namespace engine
