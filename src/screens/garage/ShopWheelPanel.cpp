/*
 * Runs the wheel list for one car, chosen by the name given to Init. The catalogue supplies the
 * tiles and prices, while the car's save decides which wheels are unlocked and which is fitted.
 * Picks and payments come in through the base class and change the save by way of the application,
 * with events sent only for changes it accepts.
 */
#include "screens/garage/ShopWheelPanel.h"

#include <algorithm>

#include "flow/GameApplication.h"
#include "screens/common/ScreenLinks.h"

DG_REGISTER_COMPONENT(ShopWheelPanel)

void ShopWheelPanel::Init(ShopCategoryPanel::IActionCallback* cb, const std::string& name) {
    carName = name;
    const GameApplication* app = GameApplication::Instance();
    std::vector<int> wheelIds;
    if (app)
        for (const auto& w : app->GetWheelList()) wheelIds.push_back(w->id);
    const CarSave* save = app ? app->GetCarSave(carName) : nullptr;
    // The fitted wheel starts selected, or -1 when the car has no save.
    Setup(cb, std::move(wheelIds), save ? save->wheel : -1);
}

std::optional<ShopItemListPanel::ItemInfo> ShopWheelPanel::Describe(int id) const {
    const GameApplication* app = GameApplication::Instance();
    const WheelData* w = app ? app->GetWheelData(id) : nullptr;
    if (!w) return std::nullopt;
    return ItemInfo{w->displayName, w->iconPath, w->price};
}

bool ShopWheelPanel::HasItem(int id) {
    const GameApplication* app = GameApplication::Instance();
    const CarSave* save = app ? app->GetCarSave(carName) : nullptr;
    // The unlocked list belongs to this car alone, and a car without a save owns no wheels.
    return save && std::find(save->unlockedWheels.begin(), save->unlockedWheels.end(), id) !=
                       save->unlockedWheels.end();
}

bool ShopWheelPanel::ActivateCarWheel() {
    GameApplication* app = GameApplication::Instance();
    // A refusal returns false without events, which tells OnBuy that the fitting saved nothing.
    if (!app || !app->SetCarWheel(carName, selectedId, true)) return false;
    screens::SendEvent("car_wheel_change", carName);
    screens::SendEvent("wheel_select", std::to_string(selectedId));
    return true;
}

bool ShopWheelPanel::Pay() {
    GameApplication* app = GameApplication::Instance();
    // The false defers saving: normally the fitting that follows writes the unlock along with the
    // new wheel, and SavePaid covers the case where it does not.
    if (!app || !app->UnlockCarWheel(carName, selectedId, false)) return false;
    screens::SendEvent("wheel_buy", std::to_string(selectedId));
    return true;
}

void ShopWheelPanel::SavePaid() {
    GameApplication* app = GameApplication::Instance();
    // Without a save there is nothing to write, so the call is skipped.
    if (const CarSave* save = app ? app->GetCarSave(carName) : nullptr) app->SaveCar(carName, *save);
}

void ShopWheelPanel::ShowOwned(bool owned) {
    // The base switches the buy button to the opposite state, so only one of the two buttons is
    // switched on here.
    ShopItemListPanel::ShowOwned(owned);
    screens::Show(ownedButton, owned);
}
