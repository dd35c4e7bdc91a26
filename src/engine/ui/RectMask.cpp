/*
 * Takes the clip rectangle from the object's RectTransform, or a default Rect if it has none.
 */
#include "engine/ui/RectMask.h"

#include "engine/core/Object.h"

namespace engine {

DG_REGISTER_COMPONENT(RectMask)

Rect RectMask::ClipRect() const {
    auto* rt = gameObject()->GetComponent<RectTransform>();
    return rt ? rt->WorldRect() : Rect{};
}

}  // namespace engine
