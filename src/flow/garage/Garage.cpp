/*
 * Shows one car at a time on a stand and turns the camera pivot around it. Dragging, the automatic
 * turn in Update and ResetDrag all write the same cameraAngle, which ApplyCameraAngle copies to
 * the pivot; the pivot's own rotation is read just once, in Awake. A drag leaves a speed and a
 * direction behind, and Update carries on from them while no pointer is held. AttachCar builds the
 * car that the paint, finish, wheel and hat setters then change; with an empty stand those setters
 * do nothing.
 */
#include "flow/garage/Garage.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "flow/GameApplication.h"

DG_REGISTER_COMPONENT(DriveGame::Garage)

namespace DriveGame {

namespace {

// Only the mouse and the first finger turn the view.
bool IsTurningPointer(const engine::PointerEventData& e) { return e.pointerId <= 0; }

}  // namespace

void Garage::Awake() {
    if (!instance.Get()) instance = engine::Ref<Garage>(this);
    engine::RenderSystem* rs = engine::RenderSystem::Get();
    const int w = rs ? rs->renderer().ScreenWidth() : 0;
    // Pointer positions are divided by this width, so a missing renderer or a width of 0 becomes
    // 1.
    screenWidth = w > 0 ? w : 1;
    engine::Object* root = cameraRoot.Get();
    cameraAngle = root ? root->transform().eulerAngles().y : 0;
    isDragging = false;
    activeCameraType = CameraType::FULL_VIEW;
    carName.clear();
    // The wheel view's place in the scene is the base for AttachCar, which sets base plus offset;
    // the offsets of successive cars therefore do not add up.
    if (engine::Object* wv = wheelViewTransform.Get()) wheelViewPos = wv->transform().position();
}

void Garage::Start() {
    if (PBRManager* pbr = pbrManager.Get()) {
        pbr->BeginLevel();
        lightingBegun = true;
    }
}

void Garage::OnDestroy() {
    // A second garage never took the instance over from a living first one, so its end must not
    // clear it; hence the comparison.
    if (instance.GetHandle() == GetHandle()) instance.Reset();
}

void Garage::Destroy() {
    // The flag pairs EndLevel with the BeginLevel of Start: a call before Start, or a second call,
    // ends nothing.
    if (PBRManager* pbr = pbrManager.Get(); pbr && lightingBegun) pbr->EndLevel();
    lightingBegun = false;
    ClearCar();
}

void Garage::ClearCar() {
    if (Car* c = car.Get()) engine::Object::Destroy(c->gameObject());
    car.Reset();
    carName.clear();
}

void Garage::AttachCar(const std::string& name, engine::Color color, CarFinishType finishType,
                       const std::shared_ptr<engine::Template>& wheelTemplate,
                       const std::shared_ptr<engine::Template>& hatTemplate) {
    // The old car goes before the new one is looked up, so each early return below leaves an empty
    // stand and an empty name.
    ClearCar();
    GameApplication* app = GameApplication::Instance();
    std::shared_ptr<engine::Template> templ = app ? app->GetCarTemplate(name) : nullptr;
    engine::World* world = engine::World::Get();
    engine::Object* root = carRoot.Get();
    if (!templ || !world || !root) return;
    engine::Object* o = world->Instantiate(*templ, &root->transform());
    Car* c = o ? o->GetComponent<Car>() : nullptr;
    if (!c) {
        if (o) engine::Object::Destroy(o);
        return;
    }
    carName = name;
    car = engine::Ref<Car>(c);
    c->SetTrailsActive(false);
    c->SetColor(color);
    c->SetFinishType(finishType);
    c->SetWheel(wheelTemplate);
    if (hatTemplate)
        c->SetHat(hatTemplate);
    else
        c->UnsetHat();
    // Moves the car forward by half its length and the wheel view along with its front wheels.
    // With a length of 4 and a frontWheelOffset of 1 the car stands at z = 2 and the view moves 2
    // - 1 = 1 forward from wheelViewPos.
    const float half = c->length / 2;
    o->transform().SetLocalPosition({0, 0, half});
    if (engine::Object* wv = wheelViewTransform.Get())
        wv->transform().SetPosition(wheelViewPos + engine::Vec3::Forward() * (half - c->frontWheelOffset));
}

void Garage::SetCarColor(engine::Color color) {
    if (Car* c = car.Get()) c->SetColor(color);
}

void Garage::SetCarFinishType(CarFinishType finishType) {
    if (Car* c = car.Get()) c->SetFinishType(finishType);
}

void Garage::SetCarWheel(const std::shared_ptr<engine::Template>& wheelTemplate) {
    if (Car* c = car.Get()) c->SetWheel(wheelTemplate);
}

void Garage::SetCarHat(const std::shared_ptr<engine::Template>& hatTemplate) {
    if (Car* c = car.Get()) c->SetHat(hatTemplate);
}

void Garage::UnsetCarHat() {
    if (Car* c = car.Get()) c->UnsetHat();
}

void Garage::SetActiveCamera(CameraType type) {
    if (type == activeCameraType) return;
    // Leaving the wheel view ends a drag and returns to RESET_ANGLE; a switch between the other
    // views keeps the angle.
    if (activeCameraType == CameraType::WHEEL_VIEW) ResetDrag();
    // The enum value is the index into viewCameras, so the order of the two must stay the same.
    if (auto* old = viewCameras[static_cast<int>(activeCameraType)].Get()) old->priority = 0;
    if (auto* cam = viewCameras[static_cast<int>(type)].Get()) cam->priority = 10;
    activeCameraType = type;
}

void Garage::ResetDrag() {
    isDragging = false;
    cameraAngle = RESET_ANGLE;
    autoRotateDirection = 1;
    // Drops what is left of a fling; the automatic turn goes on at its slowest.
    dragSpeed = draggingRotateSpeedMin;
    ApplyCameraAngle();
}

void Garage::Rotate(float diff) {
    // `diff` is a share of the screen width: with a rotateScale of 360, a quarter of the width
    // turns 90 degrees. fmod keeps the sign, so the angle stays between -360 and 360, and 350 + 20
    // becomes 10.
    cameraAngle = std::fmod(cameraAngle + rotateScale * diff, 360.0f);
    ApplyCameraAngle();
}

void Garage::ApplyCameraAngle() {
    if (engine::Object* root = cameraRoot.Get())
        root->transform().SetRotation(engine::Quat::Euler(0, cameraAngle, 0));
}

void Garage::OnPointerDown(const engine::PointerEventData& e) {
    if (!IsTurningPointer(e)) return;
    isDragging = true;
    lastDraggingX = e.pressPosition.x / static_cast<float>(screenWidth);
    lastDraggingTime = engine::Time::realtimeSinceStartup();
}

void Garage::OnPointerUp(const engine::PointerEventData& e) {
    if (!IsTurningPointer(e)) return;
    isDragging = false;
}

void Garage::OnDrag(const engine::PointerEventData& e) {
    // After ResetDrag the rest of a gesture is ignored until the next press.
    if (!IsTurningPointer(e) || !isDragging) return;
    const float x = e.position.x / static_cast<float>(screenWidth);
    const float diff = x - lastDraggingX;
    // Update subtracts speed times direction. A drag to the left lowers the angle, so it needs 1
    // here for the fling to go on the same way.
    autoRotateDirection = diff < 0 ? 1 : -1;
    Rotate(diff);
    lastDraggingX = x;
    const double now = engine::Time::realtimeSinceStartup();
    const float dt = static_cast<float>(now - lastDraggingTime);
    lastDraggingTime = now;
    const float s = std::fabs(diff * rotateScale);
    // Comparing products avoids a division by a dt of 0. A diff of 0.1 in 0.02 s is 36 degrees
    // against a limit of 14.4, so the speed is 720; a diff of 0.01 is 3.6 degrees and gives 180.
    if (s > dt * draggingRotateSpeedMax)
        dragSpeed = draggingRotateSpeedMax;
    else if (dt > 0)
        dragSpeed = s / dt;
    // Two events in the same instant without movement: no speed can be measured, so the
    // previous one stands.
}

void Garage::Update() {
    if (isDragging) return;
    const float dt = engine::Time::deltaTime();
    // With the default values a fling at 720 takes about two seconds to fall to 10, where it stays
    // as the automatic turn.
    dragSpeed = std::max(dragSpeed - dt * dragSpeedDecel, draggingRotateSpeedMin);
    cameraAngle = std::fmod(cameraAngle - dt * dragSpeed * static_cast<float>(autoRotateDirection), 360.0f);
    ApplyCameraAngle();
}

}  // namespace DriveGame
