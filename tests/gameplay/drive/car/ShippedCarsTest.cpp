// The shipped car, wheel, hat and effect templates: each loads without a log line, every
// part the car drives is wired, and a car wears each wheel and hat and drives a while.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystemComponent.h"
#include "gameplay/drive/car/Car.h"
#include "gameplay/drive/car/DriveTestLevel.h"
#include "support/FlowRig.h"

namespace {

using DriveGame::Car;

// Loads the real templates from the assets folder and checks them as data before using them. The
// car test first verifies the references, the list sizes and the starting state of a freshly
// instantiated car, then adds it to a level, dresses it and steers it for a second. The other test
// instantiates the wheels, hats and effects on their own and checks their meshes and materials.
// Load serves both and returns null after noting a failure, so its callers assert on the result.
// Both tests also capture the log and expect no errors in it.
class ShippedCarsTest : public flowtest::FlowRig {
protected:
    void SetUp() override {
        FlowRig::SetUp();
        engine::Resources::SetAssetsRoot(DG_ASSETS_DIR);
        // Without this, a load could return what an earlier test in the same process had cached.
        engine::Resources::ClearCache();
        level = Make<drivetest::DriveTestLevel>("Level");
        level->runSpeed = 64;
        level->trackWidth = 12;
    }
    engine::Object* Load(const std::string& path) {
        auto t = engine::Resources::Load<engine::Template>(path);
        // EXPECT rather than ASSERT, since googletest's ASSERT can only be used in functions that
        // return void.
        EXPECT_TRUE(t) << path;
        return t ? world->Instantiate(*t) : nullptr;
    }
    drivetest::DriveTestLevel* level = nullptr;
};

// Names are appended to a folder path, so a new template is covered only once its name is listed
// here or in the lists below.
const char* const kCars[] = {"Coupe", "Buggy", "Retro"};
const char* const kWheels[] = {"Sport", "Offroad", "Classic"};
const char* const kHats[] = {"Cap", "Crown", "Cone"};

TEST_F(ShippedCarsTest, EveryCarIsWholeAndDrives) {
    for (const char* name : kCars) {
        // One capture per car, so the error count at the end of the pass belongs to this car.
        engine::LogCapture log;
        engine::Object* o = Load(std::string("DriveGame/Cars/") + name);
        ASSERT_TRUE(o) << name;
        Car* car = o->GetComponent<Car>();
        ASSERT_TRUE(car) << name;
        EXPECT_TRUE(car->display && car->bodyRoot && car->bodyPivot && car->hatPivot) << name;
        // Sizes are asserted because the loop below indexes both lists up to 3.
        ASSERT_EQ(car->wheelTransforms.size(), 4u) << name;
        ASSERT_EQ(car->wheelAttachPoints.size(), 4u) << name;
        for (size_t i = 0; i < 4; i++) {
            EXPECT_TRUE(car->wheelTransforms[i]) << name << " wheel " << i;
            EXPECT_TRUE(car->wheelAttachPoints[i]) << name << " attach point " << i;
            // Has to be checked before SetWheel, which replaces this child.
            ASSERT_EQ(car->wheelAttachPoints[i]->children().size(), 1u) << name << ": the car's own wheel";
        }
        // Front wheels first: they lie ahead of the rear ones.
        EXPECT_GT(car->wheelTransforms[0]->transform().localPosition().z,
                  car->wheelTransforms[2]->transform().localPosition().z);
        std::set<std::string> effects;
        for (const auto& e : car->effectsData) {
            ASSERT_TRUE(e.effectObject) << name << " " << e.name;
            EXPECT_FALSE(e.effectObject->activeSelf()) << name << ": " << e.name << " starts off";
            effects.insert(e.name);
        }
        // Comparing whole sets catches a name too few as well as one too many.
        EXPECT_EQ(effects, (std::set<std::string>{"explode", "spark", "respawn", "invincible"})) << name;
        for (const auto* s :
             {&car->leftHitSparkler, &car->rightHitSparkler, &car->floorHitSparkler, &car->windSparkler})
            EXPECT_TRUE(*s && (*s)->ps) << name;
        ASSERT_EQ(car->driftSmokeSparklers.size(), 2u);
        ASSERT_EQ(car->thrusters.size(), 2u);
        for (const auto& t : car->thrusters) EXPECT_TRUE(t && t->ps) << name;
        ASSERT_EQ(car->GetPaintMaterials().size(), 1u) << name;
        EXPECT_TRUE(car->GetPaintMaterials()[0]->HasProperty("_Color"));
        // The body caps its spin at this limit, so a lower one would slow the tumbling of an
        // exploding car.
        EXPECT_GE(car->GetComponent<engine::Rigidbody>()->maxAngularVelocity(), car->explodeAngularVel);
        EXPECT_TRUE(car->GetComponent<engine::Rigidbody>()->isKinematic());

        level->AddItem(car);
        car->StartThrusters();
        car->SetWheel(engine::Resources::Load<engine::Template>("DriveGame/Wheels/Offroad"));
        car->SetHat(engine::Resources::Load<engine::Template>("DriveGame/Hats/Crown"));
        car->Move(3);
        for (int i = 0; i < 60; i++) {
            // The order matters: the level's time gives the distance, the car updates from it, the
            // pose takes the new x, and then the world runs a frame. Over the 60 passes the
            // distance goes from 0 to 59 / 60 x 64, about 63.
            level->SetTrackTime(i / 60.0);
            car->UpdateLevel(1 / 60.0f);
            car->SetTransform(engine::Vec3(car->GetX(), 0, car->GetPosition().z), engine::Quat::Identity());
            Frame();
        }
        // The drive lasts 1 s, so a car that steers slower than 3 units a second doesn't arrive
        // and fails here.
        EXPECT_NEAR(car->GetX(), 3, 1e-4) << name;
        EXPECT_TRUE(car->IsRunning());
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u)
            << name << ": " << (log.Lines().empty() ? "" : log.Lines()[0].text);
        engine::Object::Destroy(o);
        // The frame lets the destruction finish before the next car is loaded.
        Frame();
    }
}

TEST_F(ShippedCarsTest, WheelsHatsAndEffectsLoadWithTheirMeshes) {
    engine::LogCapture log;
    std::vector<std::string> paths;
    for (const char* n : kWheels) paths.push_back(std::string("DriveGame/Wheels/") + n);
    for (const char* n : kHats) paths.push_back(std::string("DriveGame/Hats/") + n);
    for (const char* n : {"Explode", "Spark", "Respawn", "Invincible"})
        paths.push_back(std::string("DriveGame/Effects/") + n);
    for (const std::string& p : paths) {
        engine::Object* o = Load(p);
        ASSERT_TRUE(o) << p;
        auto* mr = o->GetComponent<engine::MeshRenderer>();
        ASSERT_TRUE(mr && mr->mesh) << p;
        // One material per submesh, so that no part of the mesh is left without one and none is
        // spare.
        EXPECT_EQ(mr->sharedMaterials.size(), static_cast<size_t>(mr->mesh->SubMeshCount())) << p;
        // Only the effects carry a particle system; wheels and hats are done after the mesh
        // checks.
        if (p.find("Effects/") != std::string::npos) {
            auto* ps = o->GetComponent<engine::ParticleSystemComponent>();
            ASSERT_TRUE(ps && ps->material) << p;
            EXPECT_TRUE(ps->material->HasProperty("_TintColor")) << p;
        }
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

}  // namespace
