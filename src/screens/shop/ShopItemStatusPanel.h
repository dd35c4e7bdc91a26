#pragma once
// One status overlay of a shop tile (locked or unlocked, selected or not). Its look is the
// template's; Init(id) is a hook for overlays that show something of the item.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

class ShopItemStatusPanel : public engine::Component {
    DG_COMPONENT("ShopItemStatusPanel")
public:
    template <class V>
    void Fields(V&) {}

    void SetActive(bool value);
    virtual void Init(int id);
};
