/*
 * Supplies what concrete layout groups share: which children take part, where the content starts
 * and how a child is put in place. Positions are measured from the left or top edge of the group,
 * and SetChildAlongAxis turns them into anchors and anchored positions. Axis 0 is horizontal, axis
 * 1 vertical.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/Object.h"
#include "engine/ui/LayoutElement.h"

namespace engine {

RectTransform* LayoutGroup::rectTransform() const { return gameObject()->GetComponent<RectTransform>(); }

std::vector<RectTransform*> LayoutGroup::RectChildren() const {
    std::vector<RectTransform*> out;
    for (const auto& ch : gameObject()->children()) {
        if (!ch->activeSelf() || ch->destroyed()) continue;
        auto* rt = ch->GetComponent<RectTransform>();
        if (!rt) continue;
        bool ignore = false;
        // One enabled LayoutElement with ignoreLayout is enough to leave the child out, whatever
        // the others on it say.
        for (auto* le : ch->GetComponents<LayoutElement>())
            if (le->enabled() && le->ignoreLayout) ignore = true;
        if (!ignore) out.push_back(rt);
    }
    return out;
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
    return axis == 0 ? HorizontalFraction(childAlignment) : VerticalFractionFromTop(childAlignment);
}

float LayoutGroup::StartOffset(int axis, float requiredSpaceWithoutPadding) const {
    RectTransform* rt = rectTransform();
    float available = rt ? (axis == 0 ? rt->rect().width : rt->rect().height) : 0;
    float required = requiredSpaceWithoutPadding + (axis == 0 ? padding.horizontal() : padding.vertical());
    // The surplus is shared out by the alignment fraction. With a width of 200, padding of 10 on
    // both sides, content of 100 and a fraction of 0.5, the surplus is 80 and the start 10 + 40 =
    // 50. Content that is too large makes the surplus negative and pulls the start back.
    float surplus = available - required;
    return (axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
    float anchor = axis == 0 ? 0.0f : 1.0f;
    child.SetAnchorAxis(axis, anchor, anchor);
    child.SetSizeDeltaAxis(axis, size);
    float pivot = axis == 0 ? child.pivot().x : child.pivot().y;
    // The y axis points up while pos counts down from the top, hence the minus signs. With pos 10,
    // size 40 and pivot 0.25, x becomes 10 + 10 = 20 and y becomes -10 - 30 = -40.
    child.SetAnchoredPositionAxis(axis, axis == 0 ? pos + size * pivot : -pos - size * (1 - pivot));
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos) {
    // The two anchors end up together on the axis, so the unchanged sizeDelta is then the child's
    // full size.
    SetChildAlongAxis(child, axis, pos, axis == 0 ? child.sizeDelta().x : child.sizeDelta().y);
}

}  // namespace engine
