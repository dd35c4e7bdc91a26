#pragma once
// The garage's hat list: every catalogue hat for the car on the stand, and a button that
// takes the hat off. A hat the car has unlocked is put on as soon as it is picked; another
// is previewed with its price.
#include <string>

#include "engine/core/TypeRegistry.h"
#include "screens/garage/ShopItemListPanel.h"

class ShopHatPanel : public ShopItemListPanel {
    DG_COMPONENT("ShopHatPanel")
public:
    engine::Ref<engine::Object> unownedButton;
    engine::Ref<engine::Object> unsetButton;

    template <class V>
    void Fields(V& v) {
        ShopItemListPanel::Fields(v);
        v("unownedButton", unownedButton);
        v("unsetButton", unsetButton);
    }

    void Awake() override;
    void Init(ShopCategoryPanel::IActionCallback* callback, const std::string& carName);
    bool ActivateCarHat();
    void OnUnset() { NotifySelectItem(-1); }
    bool HasItem(int id) override;
    void UpdateBuyButton() override;

protected:
    std::optional<ItemInfo> Describe(int id) const override;
    bool Activate() override { return ActivateCarHat(); }
    bool Pay() override;
    void SavePaid() override;
    void ShowOwned(bool owned) override;

private:
    std::string carName;
};
