#pragma once
// The car carousel behind the song selection: the player's cars stand in a row along the
// road with their wheels spinning while the scenery slides past as if they were driving.
// Only the car at the scroll position and its two neighbours are alive; the scenery
// segments are moved ahead (or back) like a treadmill; the scroll position maps to a
// catalogue index that wraps at both ends, so the row is endless both ways.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "gameplay/drive/car/Car.h"
#include "gameplay/drive/lighting/PBRManager.h"

namespace DriveGame {

class LevelSelectionGarage : public engine::Component {
    DG_COMPONENT("DriveGame.LevelSelectionGarage")
public:
    static constexpr float ENV_UNSPAWN_DISTANCE = 30;

    engine::Ref<engine::Object> carRoot;
    engine::Ref<engine::Object> cameraRoot;
    engine::Ref<PBRManager> pbrManager;  // optional
    engine::Color ambientColor = engine::Color::White();
    float ambientIntensity = 1;
    engine::Ref<engine::Camera> viewCamera;
    float aspectRatio = 0;  // 0 leaves the camera's own
    float runSpeed = 64;
    float carDistance = 15;
    engine::Ref<engine::Object> viewRoot;
    float envSegmentLength = 0;
    std::vector<engine::Ref<engine::Object>> envSegments;

    template <class V>
    void Fields(V& v) {
        v("carRoot", carRoot);
        v("cameraRoot", cameraRoot);
        v("pbrManager", pbrManager);
        v("ambientColor", ambientColor);
        v("ambientIntensity", ambientIntensity);
        v("viewCamera", viewCamera);
        v("aspectRatio", aspectRatio);
        v("runSpeed", runSpeed);
        v("carDistance", carDistance);
        v("viewRoot", viewRoot);
        v("envSegmentLength", envSegmentLength);
        v("envSegments", envSegments);
    }

    void Awake() override;
    void LateUpdate() override;

    // Back to the active car at scroll position 0, with the scenery laid out again.
    void Startup();
    void SetCameraPosition(float position);
    void SetRunning(bool value) { isRunning = value; }
    bool IsRunning() const { return isRunning; }
    const std::string& GetActiveCarName() const { return activeCarName; }
    void ClearCars();
    // Ends the lighting and removes the set.
    void Destroy();
    // Moves the scenery by m units of travel (negative while scrolling backward).
    void UpdateEnvironment(float m);

    Car* FindExistingCar(const std::string& name) const;
    const std::vector<engine::Ref<Car>>& GetCars() const { return cars; }
    int GetCurCarIndex() const { return curCarIndex; }
    float GetEnvPosition() const { return envPosition; }

private:
    Car* CreateCar(const std::string& name, float offset);
    Car* CreateCarIfNotExist(const std::string& name, float offset);
    void LayScenery();

    std::vector<engine::Ref<Car>> cars;
    std::vector<engine::Ref<Car>> nextCars;
    std::map<std::string, engine::Ref<Car>> carMap;
    int carIndexOffset = 0;
    int curCarIndex = 0;
    float envPosition = 0;
    float lastPosition = 0;
    std::string activeCarName;
    bool isRunning = true;
    bool lightingBegun = false;
};

}  // namespace DriveGame
