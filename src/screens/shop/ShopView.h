#pragma once
// The coin shop ("UI/Views/Shop"): one button per coin pack of the catalogue, in order.
// A pack priced with a reward video gives its coins after a watched video; packs of other
// prices show no way to buy here.
#include <memory>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "shell/texts/SpriteMap.h"
#include "shell/views/UIView.h"

class ShopView : public UIView {
    DG_COMPONENT("ShopView")
public:
    static constexpr const char* VIEW_PATH = "UI/Views/Shop";
    static constexpr const char* SPRITE_MAP = "CoinPackSpriteMap";

    std::shared_ptr<engine::Template> buttonTemplate;
    engine::Ref<engine::Object> buttonRoot;
    engine::Ref<engine::Object> closeButton;

    template <class V>
    void Fields(V& v) {
        UIView::Fields(v);
        v("buttonTemplate", buttonTemplate);
        v("buttonRoot", buttonRoot);
        v("closeButton", closeButton);
    }

    // Pushes the shop on the foreground layer unless one is there or on its way: a second
    // request while the first push waits in the queue opens nothing more. False when
    // nothing was pushed.
    static bool Open();

    void Awake() override;
    void OnLoaded() override;
    void OnUnloaded() override;
    void Close();

private:
    static inline bool isOpening = false;
    std::shared_ptr<SpriteMap> coinPackSpriteMap;
};
