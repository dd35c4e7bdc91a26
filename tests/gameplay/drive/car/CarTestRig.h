/*
 * Gives car tests a complete car without asset files. CarTemplateText writes the template as JSON
 * text, SetUp registers the one material it names and makes the level, and MakeCar turns the text
 * into an object and hands its car to the level. Part and Spark then look up the car's children by
 * path, and Step advances it, so MakeCar must have succeeded before any of these three is called.
 * The object names in the text are shared with the paths in the tests: renaming one means changing
 * both.
 */
#pragma once
// A small car built from a template text (every part the car drives, and nothing to
// draw), begun as an item of a driving level on a manual clock.
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "gameplay/drive/car/Car.h"
#include "gameplay/drive/car/DriveTestLevel.h"
#include "support/FlowRig.h"

namespace drivetest {

// Springs without limits at scale 1 unless a test says otherwise; steering at 10 units a
// second on a road 12 wide for a car 2 wide, so the car's band ends at x = +-5.
inline std::string CarTemplateText(
    const std::string& rollSpring = R"({"spring": 100, "damper": 0.1, "scale": 1})") {
    // Used for five of the six springs; the roll spring comes from the caller, so a test can spoil
    // that one and keep the others valid.
    const std::string spring = R"({"spring": 100, "damper": 0.1, "scale": 1})";
    // The reference is a path from the car's root with the component type after the colon, so a
    // sparkler made here has to sit under Fx.
    auto sparkler = [](const std::string& name) {
        return R"({"name": ")" + name + R"(", "components": [{"type": "ParticleSystem"},
            {"type": "DriveGame.Sparkler", "ps": {"ref": "Fx/)" +
               name + R"(:ParticleSystem"}}]})";
    };
    // std::to_string writes plain decimals such as -0.800000, which JSON accepts. The Stock child
    // stands for the wheel a car comes with, the one SetWheel replaces.
    auto wheel = [](const std::string& name, float x, float z) {
        return R"({"name": ")" + name + R"(", "transform": {"position": [)" + std::to_string(x) + ", 0.4, " +
               std::to_string(z) +
               R"(]}, "children": [{"name": "Attach", "children": [{"name": "Stock"}]}]})";
    };
    // Effects start inactive, so a test that finds one active knows that the car switched it on.
    auto effect = [](const std::string& name) { return R"({"name": ")" + name + R"(", "active": false})"; };
    // The tangents equal the slopes between the keys, which makes the curves straight lines: 1 /
    // 25 = 0.04 for the wheels, -1 and 1 for the explode and respawn scales. Tests can therefore
    // read a scale straight from the time, such as 0.4 at 0.6 s of an explosion.
    return R"({"objects": [{"name": "Car", "components": [
        {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
        {"type": "DriveGame.Car",
         "bodyOffsetX": )" +
           spring + R"(, "bodyOffsetY": )" + spring + R"(, "bodyOffsetZ": )" + spring + R"(,
         "bodyRoll": )" +
           rollSpring + R"(, "bodyPitch": )" + spring + R"(, "bodyYaw": )" + spring + R"(,
         "display": {"ref": "Display"}, "bodyRoot": {"ref": "Display/BodyRoot"},
         "bodyPivot": {"ref": "Display/BodyRoot/BodyPivot"}, "hatPivot": {"ref": "Display/BodyRoot/BodyPivot/HatPivot"},
         "wheelRotateCurve": {"keys": [{"time": 0, "value": 0, "inTangent": 0.04, "outTangent": 0.04},
                                       {"time": 25, "value": 1, "inTangent": 0.04, "outTangent": 0.04}]},
         "steerSpeed": 10, "width": 2, "length": 4, "driveshaftLength": 2.6, "wheelRadius": 0.5,
         "explodeTime": 1, "explodeScaleCurve": {"keys": [{"time": 0, "value": 1, "inTangent": -1, "outTangent": -1},
                                        {"time": 1, "value": 0, "inTangent": -1, "outTangent": -1}]},
         "respawnTime": 1, "respawnScaleCurve": {"keys": [{"time": 0, "value": 0, "inTangent": 1, "outTangent": 1},
                                        {"time": 1, "value": 1, "inTangent": 1, "outTangent": 1}]},
         "wheelTransforms": [{"ref": "Display/Wheels/FL"}, {"ref": "Display/Wheels/FR"},
                             {"ref": "Display/Wheels/RL"}, {"ref": "Display/Wheels/RR"}],
         "wheelAttachPoints": [{"ref": "Display/Wheels/FL/Attach"}, {"ref": "Display/Wheels/FR/Attach"},
                               {"ref": "Display/Wheels/RL/Attach"}, {"ref": "Display/Wheels/RR/Attach"}],
         "thrusters": [{"ref": "Display/Thruster:DriveGame.Thruster"}],
         "effectsData": [{"name": "explode", "effectObject": {"ref": "Effects/Explode"}},
                         {"name": "spark", "effectObject": {"ref": "Effects/Spark"}},
                         {"name": "respawn", "effectObject": {"ref": "Effects/Respawn"}},
                         {"name": "invincible", "effectObject": {"ref": "Effects/Invincible"}}],
         "leftHitSparkler": {"ref": "Fx/Left:DriveGame.Sparkler"},
         "rightHitSparkler": {"ref": "Fx/Right:DriveGame.Sparkler"},
         "floorHitSparkler": {"ref": "Fx/Floor:DriveGame.Sparkler"},
         "windSparkler": {"ref": "Fx/Wind:DriveGame.Sparkler"},
         "driftSmokeSparklers": [{"ref": "Fx/Smoke:DriveGame.Sparkler"}],
         "paintRenderers": [{"ref": "Display/BodyRoot/BodyPivot/Body:MeshRenderer"}]}],
      "children": [
        {"name": "Display", "children": [
          {"name": "BodyRoot", "transform": {"position": [0, 0.5, 0]}, "children": [
            {"name": "BodyPivot", "children": [
              {"name": "Body", "components": [{"type": "MeshRenderer", "materials": [{"asset": "Paint"}]}]},
              {"name": "HatPivot"}]}]},
          {"name": "Wheels", "children": [)" +
           wheel("FL", -0.8f, 1.3f) + "," + wheel("FR", 0.8f, 1.3f) + "," + wheel("RL", -0.8f, -1.3f) + "," +
           wheel("RR", 0.8f, -1.3f) + R"(]},
          {"name": "Thruster", "components": [{"type": "ParticleSystem", "material": {"asset": "Paint"}},
            {"type": "DriveGame.Thruster", "ps": {"ref": "Display/Thruster:ParticleSystem"},
             "sizeCurve": {"keys": [{"time": 0, "value": 0}, {"time": 1, "value": 2}]}}]}]},
        {"name": "Fx", "children": [)" +
           sparkler("Left") + "," + sparkler("Right") + "," + sparkler("Floor") + "," + sparkler("Wind") +
           "," + sparkler("Smoke") + R"(]},
        {"name": "Effects", "children": [)" +
           effect("Explode") + "," + effect("Spark") + "," + effect("Respawn") + "," + effect("Invincible") +
           R"(]}]}]})";
}

class CarRig : public flowtest::FlowRig {
protected:
    void SetUp() override {
        FlowRig::SetUp();
        paint = std::make_shared<engine::Material>(nullptr, "paint");
        paint->SetColor("_Color", engine::Color(1, 0, 0));
        // Has to be registered before MakeCar, because the template refers to the asset Paint by
        // name. The rig keeps its pointer so that tests can check that the shared material stays
        // as it was.
        engine::Resources::Add<engine::Material>("Paint", paint);
        level = Make<DriveTestLevel>("Level");
        level->trackWidth = 12;
        // With this speed, SetTrackTime(2) puts the car at distance 20.
        level->runSpeed = 10;
    }
    // The car of the template text, begun by the level.
    DriveGame::Car* MakeCar(const std::string& text = CarTemplateText()) {
        auto t = engine::Template::FromText(text, "Car.json");
        // On a refusal the rig's car keeps its former value, so a test should go by the returned
        // pointer.
        if (!t) return nullptr;
        engine::Object* o = world->Instantiate(*t);
        if (!o) return nullptr;
        car = o->GetComponent<DriveGame::Car>();
        // Comes after the instantiation, when the parts that the car refers to exist.
        level->AddItem(car);
        return car;
    }
    engine::Object* Part(const std::string& path) const {
        // Also finds inactive objects, which the effects are at the start. A path that leads
        // nowhere gives null.
        engine::Transform* t = car->transform().Find(path);
        return t ? t->gameObject() : nullptr;
    }
    DriveGame::Sparkler* Spark(const char* name) const {
        // The result of Part is used unchecked, so the name must be one of the sparklers under Fx
        // in the template.
        return Part(std::string("Fx/") + name)->GetComponent<DriveGame::Sparkler>();
    }
    // A frame of the car at time t: the clock, the car's step, the road's pose under it.
    void Step(float dt) {
        // UpdateLevel comes first because it works out the new x, which the pose then takes over.
        // The z is passed back as it was and the rotation is the identity: a straight, flat road.
        // The level's track time is left alone.
        car->UpdateLevel(dt);
        car->SetTransform({car->GetX(), 0, car->GetPosition().z}, engine::Quat::Identity());
    }

    std::shared_ptr<engine::Material> paint;
    // Plain pointers that the rig doesn't delete; car is the last one made.
    DriveTestLevel* level = nullptr;
    DriveGame::Car* car = nullptr;
};

}  // namespace drivetest
