#pragma once
// What the garage's three list panels (cars, wheels, hats) share: one tile per catalogue
// item, the picked item's name, and the buy or owned buttons for it. A pick is fitted at
// once when it is owned and previewed through the callback; paying through the unlock
// button stores it. Each panel says what its items are, when one is owned, how it is
// fitted and how it is paid for.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/ui/Text.h"
#include "screens/garage/ShopCategoryPanel.h"
#include "screens/shop/ShopItemButton.h"
#include "screens/shop/UnlockButton.h"
#include "shell/catalogue/Price.h"

class ShopItemListPanel : public engine::Component, public ShopItemButton::IParent {
public:
    engine::Ref<UnlockButton> buyButton;
    engine::Ref<engine::Object> scrollView;
    engine::Ref<engine::Object> itemRoot;
    std::shared_ptr<engine::Template> itemTemplate;
    engine::Ref<engine::Text> nameText;

    template <class V>
    void Fields(V& v) {
        v("buyButton", buyButton);
        v("scrollView", scrollView);
        v("itemRoot", itemRoot);
        v("itemTemplate", itemTemplate);
        v("nameText", nameText);
    }

    void PopulateItems();
    virtual void UpdateBuyButton();
    void UpdateItemDisplay();
    void Cleanup();
    void OnBuy();

    // ShopItemButton::IParent
    void NotifySelectItem(int id) override;
    std::shared_ptr<engine::Texture> GetItemIcon(int id) override;
    std::string GetItemName(int id) override;

    const std::vector<int>& GetItemList() const { return ids; }
    int GetSelectedId() const { return selectedId; }
    const std::vector<engine::Ref<ShopItemButton>>& GetItemButtons() const { return itemButtons; }

protected:
    struct ItemInfo {
        std::string displayName;
        std::string iconPath;
        Price price;
    };

    // Keeps the callback and the ids, wires the unlock button, builds the tiles.
    void Setup(ShopCategoryPanel::IActionCallback* callback, std::vector<int> itemIds, int selected);
    virtual std::optional<ItemInfo> Describe(int id) const = 0;
    // Fits the selected item when it is owned and saves; whether anything changed.
    virtual bool Activate() = 0;
    // Stores the paid item without saving yet; whether it was new.
    virtual bool Pay() = 0;
    // Saves what Pay stored, for a payment that the fitting did not save.
    virtual void SavePaid() = 0;
    // Shows the buttons for an owned item (true) or one for sale (false).
    virtual void ShowOwned(bool owned);
    void ShowName();

    ShopCategoryPanel::IActionCallback* callback = nullptr;
    std::vector<int> ids;
    std::vector<engine::Ref<ShopItemButton>> itemButtons;
    int selectedId = -1;
};
