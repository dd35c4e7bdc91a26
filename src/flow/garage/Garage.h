#pragma once
// The garage scene's stand: holds the shown car, switches the five virtual cameras (one
// per customisation view), turns the view around the car by dragging with a fling that
// decays into a slow automatic turn, and forwards paint, finish, wheel and hat changes to
// the car. The scene's lighting manager is begun on the first frame and ended by Destroy.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/PointerEventData.h"
#include "engine/render/VirtualCamera.h"
#include "gameplay/drive/car/Car.h"
#include "gameplay/drive/lighting/PBRManager.h"
#include "shell/catalogue/CarFinishType.h"

namespace DriveGame {

class Garage : public engine::Component {
    DG_COMPONENT("DriveGame.Garage")
public:
    enum class CameraType : int32_t {
        FULL_VIEW = 0,
        PAINT_VIEW = 1,
        WHEEL_VIEW = 2,
        HAT_VIEW = 3,
        CAR_VIEW = 4
    };
    static constexpr int CAMERA_COUNT = 5;
    static constexpr float RESET_ANGLE = -90;

    engine::Ref<engine::Object> carRoot;
    engine::Ref<PBRManager> pbrManager;
    engine::Ref<engine::Object> cameraRoot;
    int autoRotateDirection = 1;
    float draggingRotateSpeedMax = 720;  // degrees per second
    float draggingRotateSpeedMin = 10;   // degrees per second
    float dragSpeedDecel = 360;          // degrees per second²
    float rotateScale = 360;             // degrees for a drag across the whole width
    std::array<engine::Ref<engine::VirtualCamera>, CAMERA_COUNT> viewCameras;
    engine::Ref<engine::Object> wheelViewTransform;

    template <class V>
    void Fields(V& v) {
        v("carRoot", carRoot);
        v("pbrManager", pbrManager);
        v("cameraRoot", cameraRoot);
        v("autoRotateDirection", autoRotateDirection);
        v("draggingRotateSpeedMax", draggingRotateSpeedMax);
        v("draggingRotateSpeedMin", draggingRotateSpeedMin);
        v("dragSpeedDecel", dragSpeedDecel);
        v("rotateScale", rotateScale);
        v("fullViewCamera", viewCameras[0]);
        v("paintViewCamera", viewCameras[1]);
        v("wheelViewCamera", viewCameras[2]);
        v("hatViewCamera", viewCameras[3]);
        v("carViewCamera", viewCameras[4]);
        v("wheelViewTransform", wheelViewTransform);
    }

    static Garage* Instance() { return instance.Get(); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Ends the lighting and clears the car; the garage screen calls it when it goes.
    void Destroy();
    void ClearCar();
    // An unknown car name (no template) leaves the stand empty.
    void AttachCar(const std::string& name, engine::Color color, CarFinishType finishType,
                   const std::shared_ptr<engine::Template>& wheelTemplate,
                   const std::shared_ptr<engine::Template>& hatTemplate);
    void SetCarColor(engine::Color color);
    void SetCarFinishType(CarFinishType finishType);
    void SetCarWheel(const std::shared_ptr<engine::Template>& wheelTemplate);
    void SetCarHat(const std::shared_ptr<engine::Template>& hatTemplate);
    void UnsetCarHat();

    void SetActiveCamera(CameraType type);
    CameraType GetActiveCameraType() const { return activeCameraType; }
    void ResetDrag();
    void Rotate(float diff);

    // The drag surface's pointer events (the mouse or the first touch only).
    void OnPointerDown(const engine::PointerEventData& e);
    void OnPointerUp(const engine::PointerEventData& e);
    void OnDrag(const engine::PointerEventData& e);

    Car* GetCar() const { return car.Get(); }
    const std::string& GetCarName() const { return carName; }
    float GetCameraAngle() const { return cameraAngle; }
    float GetDragSpeed() const { return dragSpeed; }
    bool IsDragging() const { return isDragging; }
    int GetScreenWidth() const { return screenWidth; }
    int GetAutoRotateDirection() const { return autoRotateDirection; }

private:
    void ApplyCameraAngle();

    static inline engine::Ref<Garage> instance;

    engine::Ref<Car> car;
    float cameraAngle = 0;
    int screenWidth = 1;
    bool isDragging = false;
    float lastDraggingX = 0;
    double lastDraggingTime = 0;
    float dragSpeed = 0;
    std::string carName;
    CameraType activeCameraType = CameraType::FULL_VIEW;
    engine::Vec3 wheelViewPos;
    bool lightingBegun = false;
};

}  // namespace DriveGame
