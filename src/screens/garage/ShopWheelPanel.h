#pragma once
// The garage's wheel list: every catalogue wheel for the car on the stand. A wheel the car
// has unlocked is fitted as soon as it is picked; another is previewed with its price.
#include <string>

#include "engine/core/TypeRegistry.h"
#include "screens/garage/ShopItemListPanel.h"

class ShopWheelPanel : public ShopItemListPanel {
    DG_COMPONENT("ShopWheelPanel")
public:
    engine::Ref<engine::Object> ownedButton;

    template <class V>
    void Fields(V& v) {
        ShopItemListPanel::Fields(v);
        v("ownedButton", ownedButton);
    }

    void Init(ShopCategoryPanel::IActionCallback* callback, const std::string& carName);
    bool ActivateCarWheel();
    bool HasItem(int id) override;

protected:
    std::optional<ItemInfo> Describe(int id) const override;
    bool Activate() override { return ActivateCarWheel(); }
    bool Pay() override;
    void SavePaid() override;
    void ShowOwned(bool owned) override;

private:
    std::string carName;
};
