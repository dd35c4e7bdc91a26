#pragma once
// The player's car in a driving level. The level places it on the road every frame
// (SetTransform, at the pose of the car's track-space position); the car itself
//  - steers sideways toward a target x at steerSpeed, clamped to the road's edges (an
//    edge pushes back with a spark and a roll kick);
//  - reports its track-space position (x, 0, distance) for the hit tests;
//  - springs its body: six damped springs for sway, bounce, roll, pitch and yaw, driven by
//    turns, lane changes, slopes and hits;
//  - rolls its wheels without slipping and steers the front half of them with the yaw;
//  - shows edge, floor, drift-smoke and wind effects and burns its thrusters on hits;
//  - wears the garage's paint, finish, wheels and hat;
//  - plays the crash: an instant explosion away from the obstacle, a wait for the
//    revive decision, and the respawn at the exact pose it exploded in.
// The garage scenes use its look operations and RotateWheels alone.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "gameplay/drive/SteeringIntent.h"
#include "gameplay/drive/car/Sparkler.h"
#include "gameplay/drive/car/Thruster.h"
#include "gameplay/music/LevelItem.h"
#include "shell/catalogue/CarFinishType.h"
#include "shell/components/SpringVariable.h"

namespace DriveGame {

class DriveLevel;
class Target;

class Car : public Music::LevelItem {
    DG_COMPONENT("DriveGame.Car")
public:
    enum class State : int32_t {
        RUNNING = 0,
        EXPLODE_INSTANT = 1,
        IMPACT = 2,
        IMPACT_REVERSE = 3,
        EXPLODE = 4,
        WAIT_RESPAWN = 5,
        RESPAWN = 6,
    };

    struct TransformCache {
        engine::Vec3 position;
        engine::Quat rotation;
        float time = 0;  // game time, seconds
    };

    struct EffectData {
        std::string name;
        engine::Ref<engine::Object> effectObject;
        template <class V>
        void Fields(V& v) {
            v("name", name);
            v("effectObject", effectObject);
        }
    };

    static constexpr float HIT_SPRING_AMOUNT = 5;
    static constexpr float FLOOR_HIT_PITCH_LIMIT = 2;   // degrees
    static constexpr float DRIFT_SMOKE_YAW_LIMIT = 12;  // degrees
    static constexpr float STANDARD_METALLIC = 0.8f;
    static constexpr float STANDARD_ROUGHNESS = 0.5f;
    static constexpr float METALLIC_METALLIC = 1.0f;
    static constexpr float METALLIC_ROUGHNESS = 0.0f;
    static constexpr float MATTE_METALLIC = 0.5f;
    static constexpr float MATTE_ROUGHNESS = 1.0f;

    // ---- settings (template values of each car)
    SpringVariable bodyOffsetX, bodyOffsetY, bodyOffsetZ, bodyRoll, bodyPitch, bodyYaw;
    engine::Ref<engine::Object> display;      // the visual root, scaled in the crash and respawn
    engine::Ref<engine::Object> bodyRoot;     // raised and tilted
    engine::Ref<engine::Object> bodyPivot;    // moved by the three offset springs
    engine::Ref<engine::Object> hatPivot;     // holds the hat
    engine::AnimationCurve wheelRotateCurve;  // |body yaw| (degrees) -> share of wheelDriftAngle
    float wheelDriftAngle = 25;               // degrees
    float steerSpeed = 60;                    // units per second
    float laneRotateVelScale = 0.05f;
    float forwardRotateVelScale = 0.05f;
    float hitVelScale = 0.2f;
    float upRotateScale = 0.05f;
    float upRotateVelScale = 0.05f;
    float width = 2;   // footprint for the hit tests
    float length = 4;  // footprint for the hit tests
    float driveshaftLength = 2.6f;
    float frontWheelOffset = 1.3f;
    float explodeVelUp = 10;
    float explodeVelForward = 15;
    float explodeVelRight = 5;
    float explodeAngularVel = 15;  // rad/s
    float explodeDelayRelativeTime = 0.5f;
    float impactReverseTimeScale = 0.8f;
    float explodeTime = 1;  // s
    engine::AnimationCurve explodeScaleCurve;
    float respawnTime = 1;  // s
    engine::AnimationCurve respawnScaleCurve;
    std::vector<engine::Ref<engine::Object>> wheelTransforms;  // front wheels first
    float wheelRadius = 0.4f;
    std::vector<engine::Ref<engine::Object>> wheelAttachPoints;
    std::vector<engine::Ref<Thruster>> thrusters;
    std::vector<EffectData> effectsData;
    engine::Ref<Sparkler> leftHitSparkler, rightHitSparkler, floorHitSparkler, windSparkler;
    std::vector<engine::Ref<Sparkler>> driftSmokeSparklers;
    std::vector<engine::Ref<engine::MeshRenderer>> paintRenderers;

    template <class V>
    void Fields(V& v) {
        v("bodyOffsetX", bodyOffsetX);
        v("bodyOffsetY", bodyOffsetY);
        v("bodyOffsetZ", bodyOffsetZ);
        v("bodyRoll", bodyRoll);
        v("bodyPitch", bodyPitch);
        v("bodyYaw", bodyYaw);
        v("display", display);
        v("bodyRoot", bodyRoot);
        v("bodyPivot", bodyPivot);
        v("hatPivot", hatPivot);
        v("wheelRotateCurve", wheelRotateCurve);
        v("wheelDriftAngle", wheelDriftAngle);
        v("steerSpeed", steerSpeed);
        v("laneRotateVelScale", laneRotateVelScale);
        v("forwardRotateVelScale", forwardRotateVelScale);
        v("hitVelScale", hitVelScale);
        v("upRotateScale", upRotateScale);
        v("upRotateVelScale", upRotateVelScale);
        v("width", width);
        v("length", length);
        v("driveshaftLength", driveshaftLength);
        v("frontWheelOffset", frontWheelOffset);
        v("explodeVelUp", explodeVelUp);
        v("explodeVelForward", explodeVelForward);
        v("explodeVelRight", explodeVelRight);
        v("explodeAngularVel", explodeAngularVel);
        v("explodeDelayRelativeTime", explodeDelayRelativeTime);
        v("impactReverseTimeScale", impactReverseTimeScale);
        v("explodeTime", explodeTime);
        v("explodeScaleCurve", explodeScaleCurve);
        v("respawnTime", respawnTime);
        v("respawnScaleCurve", respawnScaleCurve);
        v("wheelTransforms", wheelTransforms);
        v("wheelRadius", wheelRadius);
        v("wheelAttachPoints", wheelAttachPoints);
        v("thrusters", thrusters);
        v("effectsData", effectsData);
        v("leftHitSparkler", leftHitSparkler);
        v("rightHitSparkler", rightHitSparkler);
        v("floorHitSparkler", floorHitSparkler);
        v("windSparkler", windSparkler);
        v("driftSmokeSparklers", driftSmokeSparklers);
        v("paintRenderers", paintRenderers);
    }

    // Creation: own paint materials, the body and transform, the effect map, the display's
    // scale and the body's floor height. The body's spin limit is raised to the crash spin.
    void Awake() override;
    void BeginLevel() override;
    void UpdateLevel(float dt) override;

    // ---- steering
    // The driver's intent, followed from the next step on (the level's each frame).
    void Steer(const SteeringIntent& intent) { steering = intent; }
    const SteeringIntent& GetSteering() const { return steering; }
    void Move(float x) { steering = {true, x}; }
    void MoveDiff(float diffX) { Move(x + diffX); }
    void StopMove() { steering.held = false; }
    float GetX() const { return x; }
    // How far the car would still be from a lateral target after steering for timeOffset.
    float GetDeltaX(float targetX, float timeOffset) const;
    engine::Vec3 GetPosition() const { return position; }
    bool IsRunning() const { return state == State::RUNNING; }
    bool IsMoving() const { return steering.held; }
    float GetTargetX() const { return steering.targetX; }
    State GetState() const { return state; }
    float GetHitEdgeSpeed() const { return hitEdgeSpeed; }
    // The road's pose under the car (local to the car's parent).
    void SetTransform(engine::Vec3 position, engine::Quat rotation);

    // ---- look
    void SetColor(engine::Color color);
    // Values outside the three finishes change nothing.
    void SetFinishType(CarFinishType finishType);
    void SetMetallic(float value);
    void SetRoughness(float value);
    // Replaces whatever is under every wheel attach point by a copy of the template;
    // without a template the wheels stay as they are.
    void SetWheel(const std::shared_ptr<engine::Template>& wheelTemplate);
    // UnsetHat, then a copy of the template under the hat pivot (none without a template).
    void SetHat(const std::shared_ptr<engine::Template>& hatTemplate);
    void UnsetHat();
    const std::vector<std::shared_ptr<engine::Material>>& GetPaintMaterials() const { return paintMaterials; }

    // ---- effects
    engine::Object* GetEffectObject(const std::string& name) const;
    // Unknown names do nothing.
    void SetEffectActive(const std::string& name, bool value);
    void ShowInvincibleEffect(bool value) { SetEffectActive("invincible", value); }

    // ---- thrusters
    void StartThrusters();
    // Burns for `time` seconds, or keeps the longer of the two when already burning.
    void IgniteThrusters(float time);
    void UpdateThrusters();
    bool HasThruster() const { return hasThruster; }
    float GetThrusterTimer() const { return thrusterTimer; }

    // ---- hits and crash
    // A random velocity kick of the three offset springs.
    void HitTarget();
    // Explodes away from the target: the car flies, then waits for the revive decision.
    void ExplodeInstant(Target* target);
    void Impact();
    void Explode();
    // Respawns after an instant explosion (waiting), rewinds an impact otherwise.
    void Revive();
    void Respawn();
    void SetState(State newState);

    // Turns the car's motion trails on or off; a car on a stand leaves none behind.
    void SetTrailsActive(bool value);

    // Spins every wheel without steering (the garage's turntable).
    void RotateWheels(float runSpeed, float dt);
    float GetWheelAngle() const { return wheelAngle; }

    // ---- suspension
    void InitSuspension();
    void UpdateSuspension(float dt);
    void ApplySuspension();

    // ---- impact rewind
    void RecordTransform();
    void ApplyRecordTransform(size_t index);
    // Between the recorded poses index - 1 and index.
    void ApplyRecordTransformLerp(size_t index, float ratio);
    void ApplyTransformCache(const TransformCache& cache);
    // Plays the recorded poses back at `time`; false once the rewind has reached its start.
    bool PlaybackTransform(float time);
    const std::vector<TransformCache>& GetRecordedTransforms() const { return impactTransformCache; }

private:
    void UpdateWheels(float runSpeed, float dt, bool steer);
    void UpdateCrashState(float dt);
    void SetSparkler(const engine::Ref<Sparkler>& s, bool on);
    float RunSpeed() const;
    float TrackWidth() const;

    State state = State::RUNNING;
    engine::Transform* cachedTransform = nullptr;
    engine::Ref<DriveLevel> driveLevel;
    float x = 0;
    float lastX = 0;
    float hitEdgeSpeed = 0;
    SteeringIntent steering;
    engine::Vec3 lastDirection = engine::Vec3::Forward();
    float lastUpAngle = 0;
    float displayScale = 1;
    float floorHeight = 0;
    engine::Vec3 position;
    engine::Ref<engine::Rigidbody> body;
    float stateTimer = 0;
    bool needExplode = false;
    bool explodeEnded = false;  // the explosion has played out (reported once)
    float wheelAngle = 0;
    float thrusterTimer = 0;
    bool hasThruster = false;
    std::map<std::string, engine::Ref<engine::Object>> effectMap;
    std::vector<TransformCache> impactTransformCache;
    float currentReverseImpactTime = 0;
    TransformCache beginExplodeTransformCache;
    std::vector<std::shared_ptr<engine::Material>> paintMaterials;
    engine::Vec3 targetPosition;
};

}  // namespace DriveGame
