#include "engine/ui/CanvasWalk.h"

#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"

namespace engine {

void CanvasWalk::Visit(Canvas& canvas, const Visitor& visitor) {
    State s;
    s.clip = Graphic::NoClip();
    VisitObject(*canvas.gameObject(), s, visitor);
}

void CanvasWalk::VisitObject(Object& o, State s, const Visitor& visitor) {
    if (!o.activeSelf() || o.destroyed()) return;
    const auto& comps = o.components();
    for (size_t i = 0; i < comps.size(); i++) {
        auto* g = dynamic_cast<CanvasGroup*>(comps[i].get());
        if (!g || !g->enabled()) continue;
        if (g->ignoreParentGroups) {
            s.alpha = g->alpha;
            s.raycasts = g->blocksRaycasts;
        } else {
            s.alpha *= g->alpha;
            s.raycasts = s.raycasts && g->blocksRaycasts;
        }
    }
    State below = s;
    for (size_t i = 0; i < comps.size(); i++) {
        Component* c = comps[i].get();
        if (!c->enabled() || c->destroyed()) continue;
        if (auto* gr = dynamic_cast<Graphic*>(c)) visitor(*gr, s);
        if (auto* m = dynamic_cast<RectMask*>(c)) below.clip = below.clip.Intersect(m->ClipRect());
    }
    for (size_t i = 0; i < o.children().size(); i++) VisitObject(*o.children()[i], below, visitor);
}

}  // namespace engine
