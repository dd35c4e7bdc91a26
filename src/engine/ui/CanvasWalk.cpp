/*
 * Recurses through a canvas's objects, handing live, enabled graphics to the visitor with the
 * state gathered on the way down. State travels by value, so what one branch changes does not
 * reach its siblings.
 */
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
    for (CanvasGroup* g : o.GetComponents<CanvasGroup>()) {
        if (!g->enabled()) continue;
        // Replaces what came from above: inherited alpha 0.5 and own 0.8 give 0.8, not 0.4.
        if (g->ignoreParentGroups) {
            s.alpha = g->alpha;
            s.raycasts = g->blocksRaycasts;
        } else {
            s.alpha *= g->alpha;
            s.raycasts = s.raycasts && g->blocksRaycasts;
        }
    }
    // Masks narrow only this copy, so a mask does not clip graphics on its own object.
    State below = s;
    for (Graphic* gr : o.GetComponents<Graphic>())
        if (gr->enabled() && !gr->destroyed()) visitor(*gr, s);
    for (RectMask* m : o.GetComponents<RectMask>())
        if (m->enabled() && !m->destroyed()) below.clip = below.clip.Intersect(m->ClipRect());
    for (size_t i = 0; i < o.children().size(); i++) VisitObject(*o.children()[i], below, visitor);
}

}  // namespace engine
