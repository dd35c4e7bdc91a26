/*
 * Passes presses of the wired button on to onClick, and writes text and size into the wired label
 * and bar, skipping a reference that is unset.
 */
#include "engine/online/BannerAd.h"

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::online {

DG_REGISTER_COMPONENT(BannerAd)

void BannerAd::Awake() {
    if (button)
        button->onClick.Add([this] {
            // Looked up at each press, so the handler may be set or replaced after Awake.
            if (onClick) onClick();
        });
}

void BannerAd::Fill(const std::string& text, float width, float height) {
    if (label) label->SetText(text);
    if (bar) bar->SetSizeDelta({width, height});
}

}  // namespace engine::online
