#pragma once
// The local ad network's test banner (the template "Online/Ads/Banner"): a bar of 320 x 50
// interface units at the bottom centre of its own canvas, over the game, scaled with the
// screen as a phone scales density-independent units. LocalAdNetwork makes, fills, shows and
// hides it; a press on it is a click.
//
// Game scripts reach it as "AdBanner/Bar" (its label "AdBanner/Bar/Label").
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Button;
class RectTransform;
class Text;
}  // namespace engine

namespace engine::online {

class BannerAd : public Component {
    DG_COMPONENT("BannerAd")
public:
    Ref<RectTransform> bar;
    Ref<Text> label;
    Ref<Button> button;

    template <class V>
    void Fields(V& v) {
        v("bar", bar);
        v("label", label);
        v("button", button);
    }

    std::function<void()> onClick;

    void Awake() override;
    // The creative's text and the bar's size in interface units.
    void Fill(const std::string& text, float width, float height);
};

}  // namespace engine::online
