#pragma once
// The base of the layout groups: places the active children of its object (those
// with a rectangle and not ignoring layout) inside its rectangle less the padding,
// and reports the sizes that arrangement needs. A placed child is anchored to the
// group's upper-left corner on the placed axis.
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/ILayoutController.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class LayoutGroup : public Component, public ILayoutElement, public ILayoutController {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    template <class V>
    void Fields(V& v) {
        v("padding", padding);
        v("childAlignment", childAlignment);
    }

    std::vector<RectTransform*> RectChildren() const;

    float minWidth() const override { return Totals(0).min; }
    float preferredWidth() const override { return Totals(0).preferred; }
    float flexibleWidth() const override { return Totals(0).flexible; }
    float minHeight() const override { return Totals(1).min; }
    float preferredHeight() const override { return Totals(1).preferred; }
    float flexibleHeight() const override { return Totals(1).flexible; }

    // Places a child on one axis: pos from the group's left (axis 0) or top (axis 1)
    // edge; with a size, the child's size on that axis is set too.
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size);
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos);

protected:
    struct AxisTotals {
        float min = 0, preferred = 0, flexible = 0;
    };
    virtual AxisTotals Totals(int axis) const = 0;
    RectTransform* rectTransform() const;
    float AlignmentOnAxis(int axis) const;
    // Where content of this size (padding excluded) starts on the axis, from the left
    // or top edge, following the child alignment.
    float StartOffset(int axis, float requiredSpaceWithoutPadding) const;
};

}  // namespace engine
