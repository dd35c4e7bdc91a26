#pragma once
// Sets the scale of its canvas from the screen size. ScaleWithScreenSize blends the
// width and height ratios to the reference resolution in log space (match 0: follow
// the width, 1: follow the height), so a portrait layout authored at 1080 x 1920
// keeps its proportions on any screen; ConstantPixelSize uses scaleFactor as it is.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/NamedEnum.h"

namespace engine {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
DG_ENUM_NAMES(ScaleMode, {ScaleMode::ConstantPixelSize, "ConstantPixelSize"},
              {ScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"})

class CanvasScaler : public Component {
    DG_COMPONENT("CanvasScaler")
public:
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    float scaleFactor = 1;
    Vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0;

    template <class V>
    void Fields(V& v) {
        v("uiScaleMode", uiScaleMode);
        v("scaleFactor", scaleFactor);
        v("referenceResolution", referenceResolution);
        v("matchWidthOrHeight", matchWidthOrHeight);
    }

    // Screen pixels per canvas unit for a screen of this size.
    float ScaleFor(Vec2 screenSize) const;
};

}  // namespace engine
