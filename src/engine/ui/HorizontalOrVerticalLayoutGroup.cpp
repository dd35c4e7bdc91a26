/*
 * Measures and places a single row or column of children. SizesOf gives the sizes of one child,
 * Totals combines them into the group's own, and SetLayout shares out the actual size using the
 * same figures, so measuring and placing agree. Along the line sizes and spacing add up; across it
 * the largest child decides.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/ui/LayoutUtility.h"

namespace engine {

HorizontalOrVerticalLayoutGroup::ChildSizes HorizontalOrVerticalLayoutGroup::SizesOf(
    const RectTransform& child, int axis) const {
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    ChildSizes s{};
    if (!control) {
        // The child's own size serves as both minimum and preferred, so a lack of space never
        // shrinks the slot reserved for it.
        s.min = axis == 0 ? child.sizeDelta().x : child.sizeDelta().y;
        s.preferred = s.min;
        s.flexible = 0;
    } else {
        s.min = LayoutUtility::GetMinSize(child, axis);
        s.preferred = LayoutUtility::GetPreferredSize(child, axis);
        s.flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    if (expand) s.flexible = std::max(s.flexible, 1.0f);
    return s;
}

LayoutGroup::AxisTotals HorizontalOrVerticalLayoutGroup::Totals(int axis) const {
    float pad = axis == 0 ? padding.horizontal() : padding.vertical();
    AxisTotals t{pad, pad, 0};
    // True when the axis runs across the line: a row (vertical_ false) asked about axis 1 gives
    // false != true.
    bool alongOtherAxis = vertical_ != (axis == 1);
    auto children = RectChildren();
    for (RectTransform* c : children) {
        ChildSizes s = SizesOf(*c, axis);
        if (alongOtherAxis) {
            t.min = std::max(s.min + pad, t.min);
            t.preferred = std::max(s.preferred + pad, t.preferred);
            t.flexible = std::max(s.flexible, t.flexible);
        } else {
            t.min += s.min + spacing;
            t.preferred += s.preferred + spacing;
            t.flexible += s.flexible;
        }
    }
    if (!alongOtherAxis && !children.empty()) {
        // The loop added a spacing after the last child too: sizes 30 and 50 with spacing 10 reach
        // 100 and are corrected to 90.
        t.min -= spacing;
        t.preferred -= spacing;
    }
    // Keeps preferred from falling below the minimum, so the divisor in SetLayout's interpolation
    // cannot be negative.
    t.preferred = std::max(t.min, t.preferred);
    return t;
}

void HorizontalOrVerticalLayoutGroup::SetLayout(int axis) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    float size = axis == 0 ? rt->rect().width : rt->rect().height;
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    float alignment = AlignmentOnAxis(axis);
    bool alongOtherAxis = vertical_ != (axis == 1);
    auto children = RectChildren();
    auto childSize = [&](RectTransform* c) { return axis == 0 ? c->sizeDelta().x : c->sizeDelta().y; };

    if (alongOtherAxis) {
        float inner = size - (axis == 0 ? padding.horizontal() : padding.vertical());
        for (RectTransform* c : children) {
            ChildSizes s = SizesOf(*c, axis);
            // With no padding, size 80, minimum 20 and preferred 50, the child gets 50, or 80 if
            // it is flexible. It never gets less than its minimum, even if that overflows the
            // group.
            float required = std::clamp(inner, s.min, std::max(s.min, s.flexible > 0 ? size : s.preferred));
            float start = StartOffset(axis, required);
            if (control)
                SetChildAlongAxis(*c, axis, start, required);
            else
                SetChildAlongAxis(*c, axis, start + (required - childSize(c)) * alignment);
        }
        return;
    }

    AxisTotals t = Totals(axis);
    float pos = axis == 0 ? padding.left : padding.top;
    float flexibleMultiplier = 0;
    float surplus = size - t.preferred;
    // Spare room goes to flexible children in proportion: 60 left over with a total flexibility of
    // 2 gives 30 per unit. If nobody is flexible, the whole line is shifted by the alignment
    // instead.
    if (surplus > 0) {
        if (t.flexible == 0)
            pos = StartOffset(axis, t.preferred - (axis == 0 ? padding.horizontal() : padding.vertical()));
        else
            flexibleMultiplier = surplus / t.flexible;
    }
    float minMaxLerp = 0;
    // With a minimum of 100, a preferred total of 200 and a size of 150 this is 0.5, so each child
    // lands halfway between its two sizes. Equal totals are skipped to avoid dividing by zero.
    if (t.min != t.preferred) minMaxLerp = std::clamp((size - t.min) / (t.preferred - t.min), 0.0f, 1.0f);
    for (RectTransform* c : children) {
        ChildSizes s = SizesOf(*c, axis);
        float sz = s.min + (s.preferred - s.min) * minMaxLerp + s.flexible * flexibleMultiplier;
        if (control)
            SetChildAlongAxis(*c, axis, pos, sz);
        else
            SetChildAlongAxis(*c, axis, pos + (sz - childSize(c)) * alignment);
        // Advances by the slot, not by the child's own size, so a child that is not controlled
        // still takes up its full share.
        pos += sz + spacing;
    }
}

}  // namespace engine
