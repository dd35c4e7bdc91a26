/*
 * Carries the shared flow of the list panels: Setup builds the tiles, a tile tap arrives in
 * NotifySelectItem, and the unlock button arrives in OnBuy. Both paths work on selectedId and
 * leave item-specific decisions to the virtual methods, then report to the callback. Cleanup must
 * come before another Setup, because tiles are appended to those already held.
 */
#include "screens/garage/ShopItemListPanel.h"

#include "engine/core/World.h"
#include "flow/GameApplication.h"

void ShopItemListPanel::Setup(ShopCategoryPanel::IActionCallback* cb, std::vector<int> itemIds,
                              int selected) {
    callback = cb;
    ids = std::move(itemIds);
    // Set before the calls below, which read it for the name, the highlighted tile and the
    // buttons.
    selectedId = selected;
    ShowName();
    if (UnlockButton* b = buyButton.Get()) {
        // The button's callback holds a Ref instead of a raw this, and does nothing once the Ref
        // no longer resolves.
        engine::Ref<ShopItemListPanel> self(this);
        b->SetCallback([self] {
            if (ShopItemListPanel* p = self.Get()) p->OnBuy();
        });
    }
    PopulateItems();
    UpdateBuyButton();
}

void ShopItemListPanel::ShowName() {
    engine::Text* t = nameText.Get();
    if (!t) return;
    const std::optional<ItemInfo> item = Describe(selectedId);
    t->SetText(item ? item->displayName : std::string());
}

void ShopItemListPanel::PopulateItems() {
    engine::World* world = engine::World::Get();
    engine::Object* root = itemRoot.Get();
    if (!world || !root || !itemTemplate) return;
    for (int id : ids) {
        engine::Object* o = world->Instantiate(*itemTemplate, &root->transform());
        ShopItemButton* b = o ? o->GetComponent<ShopItemButton>() : nullptr;
        // An instance without a ShopItemButton gets no entry, so itemButtons can be shorter than
        // ids; match tiles by GetId, not by index.
        if (!b) continue;
        b->Init(this, id, id == selectedId);
        itemButtons.emplace_back(b);
    }
}

void ShopItemListPanel::ShowOwned(bool owned) {
    if (UnlockButton* b = buyButton.Get()) b->gameObject()->SetActive(!owned);
}

void ShopItemListPanel::UpdateBuyButton() {
    const std::optional<ItemInfo> item = Describe(selectedId);
    // With no item to describe, the buttons stay as they were; a panel that needs otherwise
    // overrides this method.
    if (!item) return;
    const bool owned = HasItem(selectedId);
    ShowOwned(owned);
    // Init after showing: a price the button cannot take hides it again.
    if (!owned)
        if (UnlockButton* b = buyButton.Get()) b->Init(item->price);
}

void ShopItemListPanel::UpdateItemDisplay() {
    for (const auto& b : itemButtons)
        if (ShopItemButton* button = b.Get()) button->UpdateStatusPanel();
}

void ShopItemListPanel::Cleanup() {
    ids.clear();
    for (const auto& b : itemButtons)
        if (ShopItemButton* button = b.Get()) button->Destroy();
    itemButtons.clear();
}

// Picking the selected id again does nothing, so it is neither refitted nor reported. Going from 3
// to 5, selectedId becomes 5 first because Activate and UpdateBuyButton read it; the callback runs
// after fitting, so the screen sees the updated record. Last, tile 5 is marked and tile 3
// unmarked.
void ShopItemListPanel::NotifySelectItem(int id) {
    if (id == selectedId) return;
    selectedId = id;
    ShowName();
    Activate();
    UpdateBuyButton();
    if (callback) callback->NotifySelect(id);
    for (const auto& b : itemButtons)
        if (ShopItemButton* button = b.Get()) button->SetSelected(button->GetId() == id);
}

void ShopItemListPanel::OnBuy() {
    // Pay must come before Activate, which can only fit an item that is owned. Activate also
    // stands first in the condition below so that it runs even when nothing new was paid for.
    const bool isNew = Pay();
    // Fitting saves only when it changes something (an item already fitted, or one that
    // cannot be fitted, changes nothing): the payment is written all the same.
    if (!Activate() && isNew) SavePaid();
    UpdateBuyButton();
    UpdateItemDisplay();
    if (callback) callback->NotifyBuy(selectedId);
}

std::shared_ptr<engine::Texture> ShopItemListPanel::GetItemIcon(int id) {
    const std::optional<ItemInfo> item = Describe(id);
    const GameApplication* app = GameApplication::Instance();
    // An unknown item or an empty path gives no texture, and no load is attempted.
    if (!item || !app || item->iconPath.empty()) return nullptr;
    return app->GetResourceTexture(item->iconPath);
}

std::string ShopItemListPanel::GetItemName(int id) {
    const std::optional<ItemInfo> item = Describe(id);
    return item ? item->displayName : std::string();
}
