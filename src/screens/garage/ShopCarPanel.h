#pragma once
// The garage's car list: every catalogue car. Picking a car the player may drive makes it
// the active car; another is shown on the stand with its price.
#include "engine/core/TypeRegistry.h"
#include "screens/garage/ShopItemListPanel.h"

class ShopCarPanel : public ShopItemListPanel {
    DG_COMPONENT("ShopCarPanel")
public:
    engine::Ref<engine::Object> ownedButton;

    template <class V>
    void Fields(V& v) {
        ShopItemListPanel::Fields(v);
        v("ownedButton", ownedButton);
    }

    void Init(ShopCategoryPanel::IActionCallback* callback);
    bool ActivateCar();
    bool HasItem(int id) override;

protected:
    std::optional<ItemInfo> Describe(int id) const override;
    bool Activate() override { return ActivateCar(); }
    bool Pay() override;
    void SavePaid() override;
    void ShowOwned(bool owned) override;
};
