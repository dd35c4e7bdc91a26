/*
 * Sets its rectangle's size along one axis per call, from the minimum or preferred size that
 * LayoutUtility reports.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/Object.h"
#include "engine/ui/LayoutUtility.h"

namespace engine {

DG_REGISTER_COMPONENT(ContentSizeFitter)

void ContentSizeFitter::SetLayout(int axis) {
    FitMode fit = axis == 0 ? horizontalFit : verticalFit;
    auto* rt = gameObject()->GetComponent<RectTransform>();
    // An unconstrained axis keeps whatever size it already has.
    if (!rt || fit == FitMode::Unconstrained) return;
    float size = fit == FitMode::MinSize ? LayoutUtility::GetMinSize(*rt, axis)
                                         : LayoutUtility::GetPreferredSize(*rt, axis);
    rt->SetSizeWithCurrentAnchors(static_cast<RectTransform::Axis>(axis), size);
}

}  // namespace engine
