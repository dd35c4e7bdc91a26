/*
 * Turns a scroll position into the cars that stand around it and keeps the road segments near the
 * view. Startup resets the positions, takes the active car as the origin of the index and lays out
 * the scenery. After that LateUpdate adds the distance run and SetCameraPosition the distance
 * scrolled; both go through UpdateEnvironment, so envPosition is their sum. The cars are held
 * twice, in `cars` for walking and in carMap by name, and SetCameraPosition replaces both
 * together.
 */
#include "flow/garage/LevelSelectionGarage.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "flow/GameApplication.h"

DG_REGISTER_COMPONENT(DriveGame::LevelSelectionGarage)

namespace DriveGame {

void LevelSelectionGarage::Awake() {
    if (engine::Camera* cam = viewCamera.Get(); cam && aspectRatio > 0) cam->SetAspect(aspectRatio);
}

void LevelSelectionGarage::Startup() {
    // Startup may run again on the same set; the flag keeps the lighting from being begun twice.
    if (PBRManager* pbr = pbrManager.Get(); pbr && !lightingBegun) {
        pbr->BeginLevel();
        lightingBegun = true;
    }
    // lastPosition has to be 0 before SetCameraPosition(0) below, so that the step it hands on is
    // 0 and moves no segment.
    envPosition = lastPosition = 0;
    isRunning = true;
    if (engine::Object* v = viewRoot.Get()) v->transform().SetLocalPosition({0, 0, 0});
    if (engine::Object* c = cameraRoot.Get()) c->transform().SetLocalPosition({0, 0, 0});
    // A car found by name is only moved, not dressed again, so the old ones must go for the
    // current save to show.
    ClearCars();
    const GameApplication* app = GameApplication::Instance();
    const CarData* active = app ? app->GetActiveCarData() : nullptr;
    activeCarName = active ? active->name : std::string();
    const int index = app ? app->GetCarIndex(activeCarName) : -1;
    // An unknown active car counts as index 0, but then no car is placed until the first
    // SetCameraPosition.
    carIndexOffset = curCarIndex = std::max(index, 0);
    if (index >= 0) SetCameraPosition(0);
    LayScenery();
}

// Lays the segments end to end in list order, half of them behind the origin: four of length 50
// start at -100, -50, 0 and 50. UpdateEnvironment relies on this rising order.
void LevelSelectionGarage::LayScenery() {
    const float n = static_cast<float>(envSegments.size());
    for (size_t i = 0; i < envSegments.size(); ++i)
        if (engine::Object* s = envSegments[i].Get())
            s->transform().SetLocalPosition(
                {0, 0, -envSegmentLength * n * 0.5f + envSegmentLength * static_cast<float>(i)});
}

void LevelSelectionGarage::LateUpdate() {
    if (!isRunning) return;
    const float dt = engine::Time::deltaTime();
    for (const auto& c : cars)
        if (Car* car = c.Get()) car->RotateWheels(runSpeed, dt);
    // The same step goes to the scenery and to viewRoot, which keeps the two together; scrolling
    // is applied to cameraRoot instead.
    const float m = dt * runSpeed;
    UpdateEnvironment(m);
    if (engine::Object* v = viewRoot.Get()) {
        engine::Vec3 p = v->transform().localPosition();
        p.z += m;
        v->transform().SetLocalPosition(p);
    }
}

void LevelSelectionGarage::UpdateEnvironment(float m) {
    envPosition += m;
    const size_t n = envSegments.size();
    // Without segments, or with a length of 0 (a move would change nothing), there is no
    // treadmill to run; a standing show (m = 0) moves nothing either.
    if (n == 0 || !(envSegmentLength > 0) || m == 0) return;
    // A segment that is moved jumps by the length of the whole row, which puts it exactly at the
    // other end without a gap.
    const float span = envSegmentLength * static_cast<float>(n);
    auto z = [](const engine::Ref<engine::Object>& o) {
        engine::Object* obj = o.Get();
        return obj ? obj->transform().localPosition().z : 0.0f;
    };
    auto moveTo = [](const engine::Ref<engine::Object>& o, float newZ) {
        if (engine::Object* obj = o.Get()) obj->transform().SetLocalPosition({0, 0, newZ});
    };
    if (m > 0) {
        // Moves the rearmost segment ahead once its end lies ENV_UNSPAWN_DISTANCE behind. With
        // length 50, a front segment at -50 ends at 0 and goes once envPosition reaches 30; four
        // segments take it to 150. It is a loop because one long step can pass several segments.
        while (z(envSegments.front()) + envSegmentLength <= envPosition - ENV_UNSPAWN_DISTANCE) {
            const float from = z(envSegments.front());
            if (!(from + span > from)) break;  // too far out for a float to move it
            moveTo(envSegments.front(), from + span);
            // Keeps the list in rising z, so that front() is again the rearmost segment and back()
            // the farthest.
            std::rotate(envSegments.begin(), envSegments.begin() + 1, envSegments.end());
        }
    } else {
        while (z(envSegments.back()) >= envPosition + ENV_UNSPAWN_DISTANCE) {
            const float from = z(envSegments.back());
            // The same float limit as above: a subtraction that changes nothing would keep the
            // loop running for ever.
            if (!(from - span < from)) break;
            moveTo(envSegments.back(), from - span);
            std::rotate(envSegments.rbegin(), envSegments.rbegin() + 1, envSegments.rend());
        }
    }
}

void LevelSelectionGarage::SetCameraPosition(float position) {
    UpdateEnvironment(position - lastPosition);
    lastPosition = position;
    if (engine::Object* c = cameraRoot.Get()) c->transform().SetLocalPosition({0, 0, position});
    const GameApplication* app = GameApplication::Instance();
    if (!app || app->GetCarNameList().empty() || !(carDistance > 0)) return;
    // Nearest slot to the scroll position: with a carDistance of 15, position 20 gives k = 1, so
    // the centred car stands at 15 and its neighbours at 0 and 30. The index adds the offset of
    // the car that Startup began with.
    const int k = static_cast<int>(std::nearbyint(position / carDistance));
    curCarIndex = k + carIndexOffset;
    activeCarName = app->GetCarName(curCarIndex);
    const std::string prev = app->GetCarName(curCarIndex - 1);
    const std::string next = app->GetCarName(curCarIndex + 1);
    // With fewer than three cars a name repeats: the centred car keeps its place and each
    // car is made once.
    nextCars.clear();
    std::map<std::string, engine::Ref<Car>> placed;
    auto place = [&](const std::string& name, int slot) {
        if (placed.count(name)) return;
        Car* c = CreateCarIfNotExist(name, carDistance * static_cast<float>(slot));
        // A car that could not be made is noted too, so that its name is not tried again in this
        // pass.
        placed[name] = engine::Ref<Car>(c);
        if (c) nextCars.emplace_back(c);
    };
    // The centre goes first so that it wins a repeated name. With two cars `prev` and `next` are
    // the same name, and the car stands at k - 1.
    place(activeCarName, k);
    place(prev, k - 1);
    place(next, k + 1);
    // Runs after the placing, when it is known which cars were taken over; the others are
    // destroyed.
    for (const auto& c : cars) {
        Car* car = c.Get();
        if (!car) continue;
        const bool kept = std::any_of(nextCars.begin(), nextCars.end(),
                                      [car](const engine::Ref<Car>& n) { return n.Get() == car; });
        if (!kept) engine::Object::Destroy(car->gameObject());
    }
    // Replaced only now, since FindExistingCar looks up the previous cars in carMap while the new
    // row is placed.
    carMap = std::move(placed);
    cars.clear();
    cars.swap(nextCars);
}

Car* LevelSelectionGarage::FindExistingCar(const std::string& name) const {
    auto it = carMap.find(name);
    return it == carMap.end() ? nullptr : it->second.Get();
}

Car* LevelSelectionGarage::CreateCarIfNotExist(const std::string& name, float offset) {
    Car* c = FindExistingCar(name);
    if (!c) return CreateCar(name, offset);
    c->gameObject()->transform().SetLocalPosition({0, 0, offset + c->length / 2});
    return c;
}

Car* LevelSelectionGarage::CreateCar(const std::string& name, float offset) {
    GameApplication* app = GameApplication::Instance();
    engine::World* world = engine::World::Get();
    engine::Object* root = carRoot.Get();
    auto templ = app ? app->GetCarTemplate(name) : nullptr;
    const CarSave* save = app ? app->GetCarSave(name) : nullptr;
    // A car needs both its template and its save; without either its slot stays empty.
    if (!templ || !world || !root || !save) return nullptr;
    engine::Object* o = world->Instantiate(*templ, &root->transform());
    Car* c = o ? o->GetComponent<Car>() : nullptr;
    if (!c) {
        if (o) engine::Object::Destroy(o);
        return nullptr;
    }
    c->SetTrailsActive(false);
    c->SetColor(GameApplication::GetColorFromValue(save->color));
    c->SetFinishType(static_cast<CarFinishType>(save->finishType));
    const WheelData* wheel = app->GetWheelData(save->wheel);
    // Without wheel data the car is given a null template.
    c->SetWheel(wheel ? app->GetWheelTemplate(wheel->name) : nullptr);
    // A negative hat in the save means that the car wears none.
    const HatData* hat = save->hat >= 0 ? app->GetHatData(save->hat) : nullptr;
    if (hat)
        c->SetHat(app->GetHatTemplate(hat->name));
    else
        c->UnsetHat();
    // Half the length is added as in CreateCarIfNotExist, so a car keeps its place when it is
    // reused.
    o->transform().SetLocalPosition({0, 0, offset + c->length / 2});
    return c;
}

void LevelSelectionGarage::ClearCars() {
    for (const auto& c : cars)
        if (Car* car = c.Get()) engine::Object::Destroy(car->gameObject());
    cars.clear();
    nextCars.clear();
    carMap.clear();
}

void LevelSelectionGarage::Destroy() {
    // The cars hang under carRoot, so they are destroyed by themselves and not left to the removal
    // of this object.
    ClearCars();
    if (PBRManager* pbr = pbrManager.Get(); pbr && lightingBegun) pbr->EndLevel();
    lightingBegun = false;
    engine::Object::Destroy(gameObject());
}

}  // namespace DriveGame
