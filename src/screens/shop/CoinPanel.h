#pragma once
// The coin counter's panel: its button opens the coin shop (never a second one).
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

class CoinPanel : public engine::Component {
    DG_COMPONENT("CoinPanel")
public:
    engine::Ref<engine::Object> button;

    template <class V>
    void Fields(V& v) {
        v("button", button);
    }

    void Awake() override;
    void OpenShop();
};
