/*
 * Runs the hat list for one car, whose name Init stores and the later lookups use. Unlocked hats
 * and the fitted hat come from that car's save, while names, icons and prices come from the
 * catalogue. An id of -1 stands for no hat, and taking the hat off is handled as a pick of -1
 * through the same selection path.
 */
#include "screens/garage/ShopHatPanel.h"

#include <algorithm>

#include "flow/GameApplication.h"
#include "screens/common/ScreenLinks.h"

DG_REGISTER_COMPONENT(ShopHatPanel)

void ShopHatPanel::Awake() { screens::OnClick(unsetButton, this, &ShopHatPanel::OnUnset); }

void ShopHatPanel::Init(ShopCategoryPanel::IActionCallback* cb, const std::string& name) {
    carName = name;
    const GameApplication* app = GameApplication::Instance();
    std::vector<int> hatIds;
    if (app)
        for (const auto& h : app->GetHatList()) hatIds.push_back(h->id);
    const CarSave* save = app ? app->GetCarSave(carName) : nullptr;
    // A car without a save starts with no hat selected.
    Setup(cb, std::move(hatIds), save ? save->hat : -1);
}

std::optional<ShopItemListPanel::ItemInfo> ShopHatPanel::Describe(int id) const {
    const GameApplication* app = GameApplication::Instance();
    // Negative ids never reach the catalogue lookup, so "no hat" has no name or price.
    const HatData* h = app && id >= 0 ? app->GetHatData(id) : nullptr;
    if (!h) return std::nullopt;
    return ItemInfo{h->displayName, h->iconPath, h->price};
}

bool ShopHatPanel::HasItem(int id) {
    const GameApplication* app = GameApplication::Instance();
    const CarSave* save = app ? app->GetCarSave(carName) : nullptr;
    // Ownership is per car: a hat unlocked on one car does not count for another.
    return save &&
           std::find(save->unlockedHats.begin(), save->unlockedHats.end(), id) != save->unlockedHats.end();
}

void ShopHatPanel::UpdateBuyButton() {
    // Describe finds nothing for -1, so the base version would return early and leave the previous
    // hat's buttons showing.
    if (selectedId < 0) {
        // No hat picked: nothing to buy or take off.
        if (UnlockButton* b = buyButton.Get()) b->gameObject()->SetActive(false);
        screens::Show(unsetButton, false);
        screens::Show(unownedButton, true);
        return;
    }
    ShopItemListPanel::UpdateBuyButton();
}

void ShopHatPanel::ShowOwned(bool owned) {
    ShopItemListPanel::ShowOwned(owned);
    screens::Show(unsetButton, owned);
    screens::Show(unownedButton, false);
}

bool ShopHatPanel::ActivateCarHat() {
    GameApplication* app = GameApplication::Instance();
    // A negative selectedId is passed on deliberately, as that is how the hat comes off. Events go
    // out only when the app accepts the change.
    if (!app || !app->SetCarHat(carName, selectedId, true)) return false;
    screens::SendEvent("car_hat_change", carName);
    screens::SendEvent("hat_select", std::to_string(selectedId < 0 ? -1 : selectedId));
    return true;
}

bool ShopHatPanel::Pay() {
    GameApplication* app = GameApplication::Instance();
    // "No hat" can be fitted but not bought, so it is refused before the unlock call.
    if (!app || selectedId < 0 || !app->UnlockCarHat(carName, selectedId, false)) return false;
    screens::SendEvent("hat_buy", std::to_string(selectedId));
    return true;
}

void ShopHatPanel::SavePaid() {
    GameApplication* app = GameApplication::Instance();
    // Writes back the record the app already holds, which includes the unlock made by Pay.
    if (const CarSave* save = app ? app->GetCarSave(carName) : nullptr) app->SaveCar(carName, *save);
}
