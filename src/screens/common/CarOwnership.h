#pragma once
// Which cars the screens offer as the player's. The record's own rule counts the cars it
// holds and those priced cash or VIP; a car priced free costs nothing, so the screens count
// it too and record it as the player's the first time it is picked (as a free song is
// recorded when its row is first built). Without that the free starting car could never
// be driven again once another car had been picked.
#include "flow/GameApplication.h"
#include "shell/catalogue/CarData.h"

namespace screens {

inline bool OwnsCar(const CarData& car) {
    const GameApplication* app = GameApplication::Instance();
    return app && (app->OwnsCar(car) || car.price.type == PriceType::FREE);
}

// Makes the car the active one, recording a free car first; the record is saved whenever
// it changed. False when the car is not the player's.
inline bool ActivateCar(const CarData& car) {
    GameApplication* app = GameApplication::Instance();
    if (!app || !OwnsCar(car)) return false;
    const bool recorded = car.price.type == PriceType::FREE && !app->HasCar(car.id);
    if (recorded) app->SaveCar(car.id, false);
    const bool changed = app->SetActiveCar(car.id, true);
    if (recorded && !changed) app->UploadData();
    return changed;
}

}  // namespace screens
