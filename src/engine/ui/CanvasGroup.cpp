/*
 * Combines the canvas groups on an object and its ancestors through one upward walk that the three
 * queries share. Each query passes a callback, and returning false from it ends the walk early.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/Object.h"

namespace engine {

DG_REGISTER_COMPONENT(CanvasGroup)

namespace {
template <class F>
void Walk(const Object* o, F&& f) {
    for (; o; o = o->parent()) {
        bool stop = false;
        for (const CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            if (!f(*g)) return;
            // The stop waits until this object's other groups have been visited, so they still
            // count.
            if (g->ignoreParentGroups) stop = true;
        }
        if (stop) return;
    }
}
}  // namespace

bool CanvasGroup::AllowsInteraction(const Object* o) {
    bool ok = true;
    Walk(o, [&](const CanvasGroup& g) {
        if (!g.interactable) ok = false;
        return ok;
    });
    return ok;
}

bool CanvasGroup::AllowsRaycasts(const Object* o) {
    bool ok = true;
    Walk(o, [&](const CanvasGroup& g) {
        if (!g.blocksRaycasts) ok = false;
        return ok;
    });
    return ok;
}

float CanvasGroup::AlphaOf(const Object* o) {
    float a = 1;
    Walk(o, [&](const CanvasGroup& g) {
        a *= g.alpha;
        return true;
    });
    return a;
}

}  // namespace engine
