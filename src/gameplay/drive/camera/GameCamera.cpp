/*
 * Switches the level between named virtual cameras by lowering the old one's priority and raising
 * the new one's, and moves the rig's follow points. Awake builds the name map that each later
 * switch looks its camera up in, so it has to run first. The follow points are written by two
 * separate calls, one with the road pose and one with the car's world position.
 */
#include "gameplay/drive/camera/GameCamera.h"

#include "engine/core/Log.h"
#include "engine/render/CameraBrain.h"
#include "gameplay/drive/car/Car.h"

DG_REGISTER_COMPONENT(DriveGame::GameCamera)

namespace DriveGame {

namespace {
// Keeps the heading and drops pitch and roll: angles (10, 90, 5) become (0, 90, 0).
engine::Quat YawOnly(engine::Quat rotation) { return engine::Quat::Euler(0, rotation.EulerAngles().y, 0); }
}  // namespace

void GameCamera::Awake() {
    virtualCameraMap.clear();
    // When two entries share a name, the later one replaces the earlier.
    for (const VirtualCameraInfo& info : virtualCamerasInfo) virtualCameraMap[info.name] = info.camera;
    activeCameraName = defaultCameraName;
    activeCamera = engine::Ref<engine::VirtualCamera>(GetVirtualCamera(defaultCameraName));
    EnableVirtualCamera(activeCamera.Get(), true);
}

void GameCamera::BeginLevel() {
    LevelItem::BeginLevel();
    // Returns at once while the default is still active, so it has an effect after another camera
    // was chosen.
    SetActiveCamera(defaultCameraName, false);
}

engine::VirtualCamera* GameCamera::GetVirtualCamera(const std::string& cameraName) const {
    auto it = virtualCameraMap.find(cameraName);
    return it == virtualCameraMap.end() ? nullptr : it->second.Get();
}

void GameCamera::EnableVirtualCamera(engine::VirtualCamera* camera, bool value) {
    if (camera) camera->priority = value ? ACTIVE_PRIORITY : INACTIVE_PRIORITY;
}

void GameCamera::SetActiveCamera(const std::string& cameraName, bool force) {
    if (cameraName == activeCameraName && !force) return;
    engine::VirtualCamera* next = GetVirtualCamera(cameraName);
    if (!next) {
        if (reportedUnknown.insert(cameraName).second)
            engine::Log::Warning("[GameCamera] no virtual camera \"" + cameraName + "\"; keeping \"" +
                                 activeCameraName + "\"");
        return;
    }
    if (cameraName == "intro") {
        if (engine::Animator* a = introAnimator.Get()) a->SetTrigger("Run");
    } else if (cameraName == "outro") {
        if (engine::Animator* a = outroAnimator.Get()) a->SetTrigger("Run");
    }
    // Lower first, then raise: a forced switch to the camera already active works on one object,
    // and the reverse order would leave it at the inactive priority.
    EnableVirtualCamera(activeCamera.Get(), false);
    activeCameraName = cameraName;
    activeCamera = engine::Ref<engine::VirtualCamera>(next);
    EnableVirtualCamera(next, true);
    if (force) {
        if (engine::Object* main = mainCamera.Get()) {
            main->transform().SetPositionAndRotation(next->transform().position(),
                                                     next->transform().rotation());
            // Without this the brain would blend back from where it was.
            if (auto* brain = main->GetComponent<engine::CameraBrain>()) brain->Cut();
        }
    }
}

void GameCamera::SetupCar(Car* car) {
    // A null car empties the reference, and the loop below then clears the follow target of the
    // track cameras as well.
    carTransform = engine::Ref<engine::Object>(car ? car->gameObject() : nullptr);
    engine::Object* track = trackCamera.Get();
    if (!track) return;
    for (const auto& child : track->children())
        if (auto* vc = child->GetComponent<engine::VirtualCamera>()) vc->follow = carTransform;
}

void GameCamera::SetFollowTransform(engine::Vec3 position, engine::Quat rotation) {
    const engine::Quat yaw = YawOnly(rotation);
    if (engine::Object* o = followCamera.Get())
        o->transform().SetLocalPositionAndRotation(position, rotation);
    if (engine::Object* o = followNoRotCamera.Get())
        o->transform().SetLocalPositionAndRotation(position, yaw);
    // Heading only; this point's position comes from UpdateCarTransform.
    if (engine::Object* o = followTransformCamera.Get()) o->transform().SetLocalRotation(yaw);
}

void GameCamera::UpdateCarTransform() {
    engine::Object* c = carTransform.Get();
    if (!c) return;
    if (engine::Object* o = followTransformCamera.Get())
        o->transform().SetLocalPosition(c->transform().position());
}

}  // namespace DriveGame
