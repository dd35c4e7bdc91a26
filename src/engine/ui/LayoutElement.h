/*
 * Holds layout sizes as plain data: Fields lists them under their serialized names, and the
 * ILayoutElement getters hand them back unchanged, so LayoutUtility can weigh them against the
 * other layout elements on the same object. LayoutGroup::RectChildren reads ignoreLayout directly,
 * and only from enabled components.
 */
#pragma once
// Overrides the layout sizes of its object (priority 1 beats the graphics' own),
// or takes the object out of its parent's layout group altogether (ignoreLayout).
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/ILayoutElement.h"

namespace engine {

class LayoutElement : public Component, public ILayoutElement {
    DG_COMPONENT("LayoutElement")
public:
    bool ignoreLayout = false;
    // A negative size means not set: LayoutUtility passes over it, so one size can be overridden
    // while the others still come from the object's other elements. Zero counts as a real size and
    // can win.
    float minWidthValue = -1, minHeightValue = -1;
    float preferredWidthValue = -1, preferredHeightValue = -1;
    float flexibleWidthValue = -1, flexibleHeightValue = -1;
    int priority = 1;

    template <class V>
    void Fields(V& v) {
        v("ignoreLayout", ignoreLayout);
        v("minWidth", minWidthValue);
        v("minHeight", minHeightValue);
        v("preferredWidth", preferredWidthValue);
        v("preferredHeight", preferredHeightValue);
        v("flexibleWidth", flexibleWidthValue);
        v("flexibleHeight", flexibleHeightValue);
        v("layoutPriority", priority);
    }

    float minWidth() const override { return minWidthValue; }
    float preferredWidth() const override { return preferredWidthValue; }
    float flexibleWidth() const override { return flexibleWidthValue; }
    float minHeight() const override { return minHeightValue; }
    float preferredHeight() const override { return preferredHeightValue; }
    float flexibleHeight() const override { return flexibleHeightValue; }
    int layoutPriority() const override { return priority; }
};

}  // namespace engine
