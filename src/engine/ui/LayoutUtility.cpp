/*
 * Settles each layout size by a contest among the enabled ILayoutElement components of one object,
 * run by Property. The public functions choose the getter for the axis (0 for width, otherwise
 * height) and fall back to 0 when no component gives a size.
 */
#include "engine/ui/LayoutUtility.h"

#include <algorithm>
#include <climits>

#include "engine/core/Object.h"
#include "engine/ui/ILayoutElement.h"

namespace engine {

namespace {
// The highest priority with a non-negative value wins, and the largest value wins among equals, so
// component order does not matter. Values 50 and 80 at priority 0 against 30 at priority 1 give
// 30; if the last is -1 instead, the result is 80.
template <class F>
float Property(const RectTransform& rt, F&& get, float fallback) {
    float result = fallback;
    int maxPriority = INT_MIN;
    for (auto [c, e] : rt.gameObject()->GetComponentsAs<ILayoutElement>()) {
        if (!c->enabled()) continue;
        int priority = e->layoutPriority();
        if (priority < maxPriority) continue;
        float v = get(*e);
        // This skip must come before maxPriority is raised, or an unset size would shut out lower
        // priorities that do have one.
        if (v < 0) continue;
        if (priority > maxPriority) {
            result = v;
            maxPriority = priority;
        } else if (v > result) {
            result = v;
        }
    }
    return result;
}
}  // namespace

float LayoutUtility::GetMinSize(const RectTransform& rt, int axis) {
    return axis == 0 ? Property(
                           rt, [](const ILayoutElement& e) { return e.minWidth(); }, 0)
                     : Property(
                           rt, [](const ILayoutElement& e) { return e.minHeight(); }, 0);
}

float LayoutUtility::GetPreferredSize(const RectTransform& rt, int axis) {
    float pref = axis == 0 ? Property(
                                 rt, [](const ILayoutElement& e) { return e.preferredWidth(); }, 0)
                           : Property(
                                 rt, [](const ILayoutElement& e) { return e.preferredHeight(); }, 0);
    // A minimum of 100 and a preferred size of 60 give 100.
    return std::max(GetMinSize(rt, axis), pref);
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rt, int axis) {
    return axis == 0 ? Property(
                           rt, [](const ILayoutElement& e) { return e.flexibleWidth(); }, 0)
                     : Property(
                           rt, [](const ILayoutElement& e) { return e.flexibleHeight(); }, 0);
}

}  // namespace engine
