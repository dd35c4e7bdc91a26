#include "engine/ui/LayoutRebuilder.h"

#include "engine/core/Object.h"
#include "engine/ui/ILayoutController.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void LayoutRebuilder::Run(RectTransform& root) {
    if (!root.gameObject()->activeInHierarchy()) return;
    SetLayout(root, 0);
    SetLayout(root, 1);
    ApplyPositions(root, root.ParentRect());
}

void LayoutRebuilder::SetLayout(RectTransform& rt, int axis) {
    Object* o = rt.gameObject();
    // Most rectangles have no controller: one look settles it for both passes.
    if (o->GetComponent<ILayoutController>()) {
        for (int pass = 0; pass < 2; pass++) {
            o->ForEachComponentAs<ILayoutController>([&](Component* c, ILayoutController* lc) {
                if (!c->enabled() || c->destroyed() || lc->controlsSelf() != (pass == 0)) return;
                lc->SetLayout(axis);
            });
        }
    }
    for (size_t i = 0; i < o->children().size(); i++) {
        Object* ch = o->children()[i].get();
        if (!ch->activeSelf() || ch->destroyed()) continue;
        if (auto* crt = ch->GetComponent<RectTransform>()) SetLayout(*crt, axis);
    }
}

void LayoutRebuilder::ApplyPositions(RectTransform& rt, const Rect& parentRect) {
    rt.ApplyPosition(parentRect);
    Rect r = rt.RectFor(parentRect);
    Object* o = rt.gameObject();
    for (size_t i = 0; i < o->children().size(); i++) {
        Object* ch = o->children()[i].get();
        if (!ch->activeSelf() || ch->destroyed()) continue;
        if (auto* crt = ch->GetComponent<RectTransform>()) ApplyPositions(*crt, r);
    }
}

}  // namespace engine
