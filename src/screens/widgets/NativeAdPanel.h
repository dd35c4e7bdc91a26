#pragma once
// The panel a native ad fills (advertiser, social line, body, sponsored label, media, icon,
// call to action). No native-ad network is linked into this game and the cross-promotion
// never hands one over, so the panel stays hidden; Setup with no ad does nothing.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class NativeAdPanel : public engine::Component {
    DG_COMPONENT("NativeAdPanel")
public:
    // What a native ad gives the panel.
    struct NativeAd {
        std::string advertiserName, socialContext, body, sponsored, callToAction;
    };

    engine::Ref<engine::Text> advertiserName;
    engine::Ref<engine::Text> socialContext;
    engine::Ref<engine::Text> body;
    engine::Ref<engine::Text> sponsored;
    engine::Ref<engine::Object> mediaView;
    engine::Ref<engine::Object> iconImage;
    engine::Ref<engine::Button> callToActionButton;

    template <class V>
    void Fields(V& v) {
        Component::Fields(v);
        v("advertiserName", advertiserName);
        v("socialContext", socialContext);
        v("body", body);
        v("sponsored", sponsored);
        v("mediaView", mediaView);
        v("iconImage", iconImage);
        v("callToActionButton", callToActionButton);
    }

    // Fills the texts from the ad; nothing without one.
    void Setup(const NativeAd* nativeAd);
};
