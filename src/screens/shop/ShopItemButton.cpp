/*
 * Runs one selectable tile whose overlay follows from two facts: ownership, asked of the parent
 * each time, and isSelected. Init binds the tile to an item, while SetSelected and SelectItem
 * change the selection. Changes go through UpdateStatusPanel, which swaps overlays only when the
 * status differs from the one shown.
 */
#include "screens/shop/ShopItemButton.h"

#include "engine/core/Object.h"
#include "screens/common/ScreenLinks.h"

DG_REGISTER_COMPONENT(ShopItemButton)

void ShopItemButton::Awake() { screens::OnClick(button, this, &ShopItemButton::SelectItem); }

void ShopItemButton::OnDestroy() {
    if (engine::RawImage* i = icon.Get()) i->SetTexture(nullptr);
}

ShopItemStatusPanel* ShopItemButton::Panel(StatusType type) const {
    const int i = static_cast<int>(type);
    // NONE is -1 and has no overlay, so it yields null, which the callers skip.
    if (i < 0 || i >= static_cast<int>(StatusType::COUNT)) return nullptr;
    return statusPanels[static_cast<size_t>(i)].Get();
}

ShopItemButton::StatusType ShopItemButton::GetStatusType() const {
    const bool owned = parent && parent->HasItem(id);
    if (owned) return isSelected ? StatusType::UNLOCKED_SELECTED : StatusType::UNLOCKED;
    return isSelected ? StatusType::LOCKED_SELECTED : StatusType::LOCKED;
}

void ShopItemButton::UpdateStatusPanel() {
    const StatusType now = GetStatusType();
    if (now != statusType) {
        if (ShopItemStatusPanel* old = Panel(statusType)) old->SetActive(false);
        statusType = now;
        if (ShopItemStatusPanel* shown = Panel(statusType)) shown->SetActive(true);
    }
    // Runs even when the status is unchanged, so the overlay still gets the current id.
    if (ShopItemStatusPanel* shown = Panel(statusType)) shown->Init(id);
}

void ShopItemButton::Init(IParent* p, int itemId, bool selected) {
    parent = p;
    id = itemId;
    SetSelected(selected);
    std::shared_ptr<engine::Texture> texture = parent ? parent->GetItemIcon(id) : nullptr;
    if (engine::RawImage* i = icon.Get()) {
        // Tested before the move below, which leaves texture empty.
        i->gameObject()->SetActive(texture != nullptr);
        i->SetTexture(std::move(texture));
    }
    if (engine::Text* t = nameText.Get()) t->SetText(parent ? parent->GetItemName(id) : std::string());
    // A reused tile may show the overlay of its last item: hide every one and start over.
    for (const auto& panel : statusPanels)
        if (ShopItemStatusPanel* s = panel.Get()) s->SetActive(false);
    // NONE equals no computed status, so the update below shows an overlay even when a reused tile
    // has the same status as before.
    statusType = StatusType::NONE;
    UpdateStatusPanel();
}

void ShopItemButton::SetSelected(bool value) {
    if (value == isSelected) return;
    isSelected = value;
    UpdateStatusPanel();
}

void ShopItemButton::SelectItem() {
    screens::PlaySound(SoundIDs::SFX_SELECT);
    if (isSelected) return;
    // Set before the parent is told, so a SetSelected(true) coming back from it returns at once.
    isSelected = true;
    UpdateStatusPanel();
    if (parent) parent->NotifySelectItem(id);
}

void ShopItemButton::Destroy() { engine::Object::Destroy(gameObject()); }
