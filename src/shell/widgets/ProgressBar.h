#pragma once
// A bar whose fill image shows a progress of 0..1.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UIImage.h"

class ProgressBar : public engine::Component {
    DG_COMPONENT("ProgressBar")
public:
    engine::Ref<engine::UIImage> fillImage;

    template <class V>
    void Fields(V& v) {
        Component::Fields(v);
        v("fillImage", fillImage);
    }

    // The fill image's fill amount (clamped by the image to 0..1).
    virtual void SetProgress(float val);
};
