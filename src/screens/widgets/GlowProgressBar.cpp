/*
 * Places the glow at val times the bar's width, which Awake measures: at width 200, progress 0.25
 * puts it at x 50.
 */
#include "screens/widgets/GlowProgressBar.h"

#include "engine/core/Object.h"

DG_REGISTER_COMPONENT(GlowProgressBar)

void GlowProgressBar::Awake() {
    if (auto* rt = GetComponent<engine::RectTransform>()) width = rt->rect().width;
}

void GlowProgressBar::SetProgress(float val) {
    ProgressBar::SetProgress(val);
    if (engine::RectTransform* g = glowTransform.Get()) {
        engine::Vec2 p = g->anchoredPosition();
        g->SetAnchoredPosition({width * val, p.y});
    }
}
