#pragma once
// The camera director of a driving level: it keeps the rig's follow points on the car's
// road pose and decides, by name, which of the level's virtual cameras shows the driving
// (the intro, the outro, crashes, revives and whatever camera each road piece asks for).
// The rig itself (priorities and blends) is the engine's: the active camera gets priority
// 100, the others 10, and the camera brain blends to it.
//
// A name without a virtual camera keeps the current camera (logged once per name), so a
// road piece naming a camera the scene lacks cannot leave the screen without a view.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"
#include "gameplay/music/LevelItem.h"

namespace DriveGame {

class Car;

class GameCamera : public Music::LevelItem {
    DG_COMPONENT("DriveGame.GameCamera")
public:
    static constexpr int ACTIVE_PRIORITY = 100;
    static constexpr int INACTIVE_PRIORITY = 10;

    struct VirtualCameraInfo {
        std::string name;
        engine::Ref<engine::VirtualCamera> camera;
        template <class V>
        void Fields(V& v) {
            v("name", name);
            v("camera", camera);
        }
    };

    // Settings.
    std::vector<VirtualCameraInfo> virtualCamerasInfo;
    std::string defaultCameraName = "intro";
    engine::Ref<engine::Object> followCamera;           // follows the road pose with its rotation
    engine::Ref<engine::Object> followNoRotCamera;      // the road position, turning only about +Y
    engine::Ref<engine::Object> followTransformCamera;  // the car's world position, the road's heading
    engine::Ref<engine::Object> trackCamera;            // its child virtual cameras follow the car
    engine::Ref<engine::Object> mainCamera;             // the real camera's object (the brain's)
    engine::Ref<engine::Animator> introAnimator;
    engine::Ref<engine::Animator> outroAnimator;

    template <class V>
    void Fields(V& v) {
        v("virtualCamerasInfo", virtualCamerasInfo);
        v("defaultCameraName", defaultCameraName);
        v("followCamera", followCamera);
        v("followNoRotCamera", followNoRotCamera);
        v("followTransformCamera", followTransformCamera);
        v("trackCamera", trackCamera);
        v("mainCamera", mainCamera);
        v("introAnimator", introAnimator);
        v("outroAnimator", outroAnimator);
    }

    // Fills the name map; the default camera becomes active.
    void Awake() override;
    void BeginLevel() override;

    void SetupCar(Car* car);
    // The car's road pose, each playable frame.
    void SetFollowTransform(engine::Vec3 position, engine::Quat rotation);
    // Every frame, also while the level cannot play: the car's world position.
    void UpdateCarTransform();
    // Nothing when that camera is already active and force is false. With force the real
    // camera jumps to the new camera at once instead of blending.
    void SetActiveCamera(const std::string& cameraName, bool force);
    const std::string& GetActiveCameraName() const { return activeCameraName; }
    engine::VirtualCamera* GetActiveCamera() const { return activeCamera.Get(); }
    // Null when the scene has no camera of that name.
    engine::VirtualCamera* GetVirtualCamera(const std::string& cameraName) const;
    void EnableVirtualCamera(engine::VirtualCamera* camera, bool value);

private:
    std::string activeCameraName;
    engine::Ref<engine::VirtualCamera> activeCamera;
    std::map<std::string, engine::Ref<engine::VirtualCamera>> virtualCameraMap;
    engine::Ref<engine::Object> carTransform;
    std::set<std::string> reportedUnknown;
};

}  // namespace DriveGame
