#pragma once
// A progress bar whose glow marker rides at the end of its fill.
#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "shell/widgets/ProgressBar.h"

class GlowProgressBar : public ProgressBar {
    DG_COMPONENT("GlowProgressBar")
public:
    engine::Ref<engine::RectTransform> glowTransform;

    template <class V>
    void Fields(V& v) {
        ProgressBar::Fields(v);
        v("glowTransform", glowTransform);
    }

    // Takes its own rectangle's width.
    void Awake() override;
    void SetProgress(float val) override;

private:
    float width = 0;
};
