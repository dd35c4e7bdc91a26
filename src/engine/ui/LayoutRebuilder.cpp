#include "engine/ui/LayoutRebuilder.h"

#include "engine/core/Object.h"
#include "engine/ui/ILayoutController.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void LayoutRebuilder::Run(RectTransform& root) {
    if (!root.gameObject()->activeInHierarchy()) return;
    // The list's room is kept from run to run; a run started from inside another (a
    // controller laying out a canvas of its own) takes a list of its own.
    static Lists kept;
    static bool busy = false;
    Lists own;
    Lists& lists = busy ? own : kept;
    const bool outer = !busy;
    busy = true;
    lists.nodes.clear();
    List(root, -1, lists.nodes);
    SetLayout(lists.nodes, 0);
    SetLayout(lists.nodes, 1);
    ApplyPositions(lists, root.ParentRect());
    if (outer) busy = false;
}

void LayoutRebuilder::List(RectTransform& rt, int parent, std::vector<Node>& out) {
    Object* o = rt.gameObject();
    const int self = static_cast<int>(out.size());
    out.push_back({&rt, parent, o->GetComponent<ILayoutController>() != nullptr});
    for (size_t i = 0; i < o->children().size(); i++) {
        Object* ch = o->children()[i].get();
        if (!ch->activeSelf() || ch->destroyed()) continue;
        if (auto* crt = ch->GetComponent<RectTransform>()) List(*crt, self, out);
    }
}

void LayoutRebuilder::SetLayout(const std::vector<Node>& nodes, int axis) {
    for (const Node& n : nodes) {
        if (!n.controlled) continue;
        for (int pass = 0; pass < 2; pass++) {
            n.rect->gameObject()->ForEachComponentAs<ILayoutController>(
                [&](Component* c, ILayoutController* lc) {
                    if (!c->enabled() || c->destroyed() || lc->controlsSelf() != (pass == 0)) return;
                    lc->SetLayout(axis);
                });
        }
    }
}

void LayoutRebuilder::ApplyPositions(Lists& lists, const Rect& rootParentRect) {
    // Parents come before their children, so each one's own rectangle is there for them.
    const std::vector<Node>& nodes = lists.nodes;
    std::vector<Rect>& rects = lists.rects;
    rects.resize(nodes.size());
    for (size_t i = 0; i < nodes.size(); i++) {
        const Node& n = nodes[i];
        const Rect& parentRect = n.parent < 0 ? rootParentRect : rects[static_cast<size_t>(n.parent)];
        n.rect->ApplyPosition(parentRect);
        rects[i] = n.rect->RectFor(parentRect);
    }
}

}  // namespace engine
