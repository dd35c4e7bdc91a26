/*
 * Feeds the catalogue's cars into the shared list panel and answers its questions about them
 * through the application singleton. Init hands the car ids to Setup; after that the base class
 * drives picks and payments through the overrides. No car data is kept here: a car is looked up by
 * id on each call, and an unknown id yields no item or false.
 */
#include "screens/garage/ShopCarPanel.h"

#include "flow/GameApplication.h"
#include "screens/common/CarOwnership.h"
#include "screens/common/ScreenLinks.h"

DG_REGISTER_COMPONENT(ShopCarPanel)

void ShopCarPanel::Init(ShopCategoryPanel::IActionCallback* cb) {
    const GameApplication* app = GameApplication::Instance();
    std::vector<int> carIds;
    if (app)
        for (const auto& c : app->GetCarList()) carIds.push_back(c->id);
    const CarData* active = app ? app->GetActiveCarData() : nullptr;
    // With no active car the selection starts at -1.
    Setup(cb, std::move(carIds), active ? active->id : -1);
}

std::optional<ShopItemListPanel::ItemInfo> ShopCarPanel::Describe(int id) const {
    const GameApplication* app = GameApplication::Instance();
    const CarData* c = app ? app->GetCarData(id) : nullptr;
    if (!c) return std::nullopt;
    return ItemInfo{c->displayName, c->iconPath, c->price};
}

bool ShopCarPanel::HasItem(int id) {
    const GameApplication* app = GameApplication::Instance();
    const CarData* c = app ? app->GetCarData(id) : nullptr;
    return c && screens::OwnsCar(*c);
}

bool ShopCarPanel::ActivateCar() {
    const GameApplication* app = GameApplication::Instance();
    const CarData* c = app ? app->GetCarData(selectedId) : nullptr;
    return c && screens::ActivateCar(*c);
}

bool ShopCarPanel::Pay() {
    GameApplication* app = GameApplication::Instance();
    const CarData* c = app ? app->GetCarData(selectedId) : nullptr;
    // A non-null c implies a non-null app. The test reads the app's own HasCar, while HasItem goes
    // through OwnsCar.
    if (!c || app->HasCar(selectedId)) return false;
    // Stored without saving; OnBuy calls SavePaid if activating the car did not save it.
    app->SaveCar(selectedId, false);
    screens::SendEvent("car_buy", c->name);
    return true;
}

void ShopCarPanel::SavePaid() {
    if (GameApplication* app = GameApplication::Instance()) app->UploadData();
}

void ShopCarPanel::ShowOwned(bool owned) {
    ShopItemListPanel::ShowOwned(owned);
    screens::Show(ownedButton, owned);
}
