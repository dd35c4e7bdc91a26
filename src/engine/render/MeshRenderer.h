#pragma once
// Draws a mesh with its object's world pose: submesh i with material i, on the
// object's layer. The materials are shared assets; material() and materials()
// give this renderer its own copies, made on first use, so changing them leaves
// every other user of the shared material alone.
//
// Before a camera draws it, the object's WillRenderObject components are told which
// camera it is. A camera rendered from inside that call which sees the same object
// again (a mirror whose reflection camera sees the mirror) draws it without asking
// again, so a mirror can never recurse.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class Renderer;

class MeshRenderer : public Component {
    DG_COMPONENT("MeshRenderer")
public:
    std::shared_ptr<Mesh> mesh;
    std::vector<std::shared_ptr<Material>> sharedMaterials;
    int sortingOrder = 0;

    template <class V>
    void Fields(V& v) {
        v("mesh", mesh);
        v("materials", sharedMaterials);
        v("sortingOrder", sortingOrder);
    }

    // The first material, or null.
    std::shared_ptr<Material> sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> m);
    // This renderer's own copy of its first material (null when it has none).
    std::shared_ptr<Material> material();
    const std::vector<std::shared_ptr<Material>>& materials();

    // Queues the draws of this renderer (the render walk calls it).
    void Submit(Renderer& renderer);

private:
    std::shared_ptr<Material> OwnCopy(size_t i);
    std::vector<const Material*> copies_;  // identities of the copies this renderer made
    bool notifying_ = false;               // inside this renderer's OnWillRenderObject calls
};

}  // namespace engine
