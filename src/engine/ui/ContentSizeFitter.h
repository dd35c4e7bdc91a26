#pragma once
// Sizes its own rectangle to the minimum or preferred size of its object's layout
// (a text's, or a layout group's for its children), per axis; a scroll view's
// content grows with its rows this way.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/ILayoutController.h"
#include "engine/ui/NamedEnum.h"

namespace engine {

enum class FitMode { Unconstrained, MinSize, PreferredSize };
DG_ENUM_NAMES(FitMode, {FitMode::Unconstrained, "Unconstrained"}, {FitMode::MinSize, "MinSize"},
              {FitMode::PreferredSize, "PreferredSize"})

class ContentSizeFitter : public Component, public ILayoutController {
    DG_COMPONENT("ContentSizeFitter")
public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    template <class V>
    void Fields(V& v) {
        v("horizontalFit", horizontalFit);
        v("verticalFit", verticalFit);
    }

    void SetLayout(int axis) override;
    bool controlsSelf() const override { return true; }
};

}  // namespace engine
