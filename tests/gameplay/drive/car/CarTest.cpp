// The player car: steering and the road's edges, the sprung body, wheels, thrusters, the
// garage look, effects, the crash and respawn, the impact rewind, and a car template
// refused for a spring of scale 0.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "gameplay/drive/car/CarTestRig.h"
#include "gameplay/drive/targets/Target.h"

namespace drivetest {
namespace {

using DriveGame::Car;
using engine::Quat;
using engine::Vec3;

// Drives one car through the rig and checks its state after steps whose outcome can be worked out
// by hand. The tests build the car with MakeCar, then call Step, which moves it and lays a
// straight road pose under it, or call UpdateLevel and SetTransform themselves. Neither runs the
// world: Frame does that, for the tests that need physics or a finished destruction. The expected
// numbers come from the rig's template and level (10 units a second, explode and respawn times of
// 1 s), so a change there shifts them here.
class CarTest : public CarRig {};

// MakeCar returns null when the template or its instantiation is refused, before it changes the
// rig's car pointer or adds an item to the level. The last call builds the default car in the same
// world, so a refusal must not hinder the next one.
TEST_F(CarTest, ABodySpringOfScaleZeroRefusesTheCarTemplate) {
    // Opened before the car is made, so that the message logged during the refusal is caught.
    engine::LogCapture log;
    EXPECT_EQ(MakeCar(CarTemplateText(R"({"spring": 100, "scale": 0})")), nullptr);
    EXPECT_TRUE(log.Contains("bodyRoll.scale"));
    EXPECT_EQ(engine::FindObjectOfType<Car>(), nullptr) << "nothing of the car is left behind";
    EXPECT_NE(MakeCar(), nullptr);
}

// A step of 0.1 s moves the car 1 unit, and the band ends at (12 - 2) / 2 = 5. All rows run on one
// car, so a row starts from the x that the row above left; adding or moving one changes those
// below.
TEST_F(CarTest, SteersAtItsSpeedAndStopsAtTheRoadsEdges) {
    ASSERT_TRUE(MakeCar());
    level->SetTrackTime(2);  // distance 20
    // Inside this test the name hides the rig's Frame(), which isn't called here.
    struct Frame {
        const char* what;
        float target;  // NAN: stop steering
        float x;
        float edgeSpeed;
        bool left, right;
    };
    const Frame frames[] = {
        // clang-format off
        {"toward 3",                   3,   1, 0,   false, false},
        {"toward 3",                   3,   2, 0,   false, false},
        {"toward 3",                   3,   3, 0,   false, false},
        {"arrived",                    3,   3, 0,   false, false},
        {"toward 8",                   8,   4, 0,   false, false},
        {"on the band's edge",         8,   5, 0,   false, false},
        {"past the band: pushed back", 8,   5, -10, false, true},
        {"still pushing",              8,   5, -10, false, true},
        {"let go at the edge",         NAN, 5, 0,   false, false},
        {"toward -8",                  -8,  4, 0,   false, false},
        // clang-format on
    };
    for (const Frame& f : frames) {
        if (std::isnan(f.target))
            car->StopMove();
        else
            car->Move(f.target);
        Step(0.1f);
        EXPECT_NEAR(car->GetX(), f.x, 1e-4) << f.what;
        EXPECT_NEAR(car->GetHitEdgeSpeed(), f.edgeSpeed, 1e-3) << f.what;
        EXPECT_EQ(Spark("Left")->IsEnabled(), f.left) << f.what;
        EXPECT_EQ(Spark("Right")->IsEnabled(), f.right) << f.what;
        EXPECT_EQ(car->GetPosition(), Vec3(car->GetX(), 0, 20)) << f.what;
    }
    // From 4 the car needs nine steps to reach -5. The tenth presses against the edge, and that is
    // what lights the spark and gives an edge speed.
    for (int i = 0; i < 10; i++) Step(0.1f);
    EXPECT_NEAR(car->GetX(), -5, 1e-4);
    EXPECT_TRUE(Spark("Left")->IsEnabled());
    EXPECT_NEAR(car->GetHitEdgeSpeed(), 10, 1e-3) << "the left edge pushes to the right";
    car->MoveDiff(1);  // back inside in one step
    Step(0.1f);
    EXPECT_NEAR(car->GetX(), -4, 1e-4);
    EXPECT_FALSE(Spark("Left")->IsEnabled());
}

TEST_F(CarTest, AnEdgeKicksTheRollAndDeltaXCountsTheSteering) {
    ASSERT_TRUE(MakeCar());
    car->Move(5);
    for (int i = 0; i < 5; i++) Step(0.1f);  // at the edge, not moving any more
    ASSERT_NEAR(car->GetX(), 5, 1e-4);
    // The push comes from one step's overshoot, not from how far off the target is: 7 gives -10
    // here just as 8 does in the steering test.
    car->Move(7);
    Step(0.1f);  // pushed back 1 unit in 0.1 s: edge speed -10, no lane speed
    EXPECT_NEAR(car->GetHitEdgeSpeed(), -10, 1e-3);
    // The target is read rather than the spring's value, which needs time to follow it.
    EXPECT_NEAR(car->bodyRoll.targetValue, -10 * car->hitVelScale, 1e-4);

    struct D {
        float target, time, want;
    };
    // What is left of the way after steering for the given time, not below 0. From x = 5 to 1 that
    // is 4 - 0 = 4, then 4 - 10 x 0.2 = 2, then 0 after a full second. To 8 it is 3 - 1 = 2, so
    // the target isn't cut to the band's edge.
    for (const D& d : {D{1, 0, 4}, D{1, 0.2f, 2}, D{1, 1, 0}, D{8, 0.1f, 2}})
        EXPECT_NEAR(car->GetDeltaX(d.target, d.time), d.want, 1e-4);
}

TEST_F(CarTest, TheBodySwaysIntoALaneChangeAndSettlesOnAStraightRoad) {
    ASSERT_TRUE(MakeCar());
    for (int i = 0; i < 30; i++) Step(0.02f);
    for (SpringVariable* s : {&car->bodyOffsetX, &car->bodyOffsetY, &car->bodyOffsetZ, &car->bodyRoll,
                              &car->bodyPitch, &car->bodyYaw})
        EXPECT_EQ(s->GetValue(), 0) << "a straight, flat road moves nothing";

    car->Move(3);
    // After 0.1 s the car is at x = 1, still on its way to 3, so the springs are read while the
    // lane change drives them.
    for (int i = 0; i < 5; i++) Step(0.02f);
    EXPECT_GT(car->bodyYaw.GetValue(), 0) << "turned toward the right";
    EXPECT_LT(car->bodyOffsetX.GetValue(), 0) << "swung out to the left";
    EXPECT_LT(car->bodyRoll.GetValue(), 0);
    const float displayYaw = Part("Display")->transform().localEulerAngles().y;
    EXPECT_NEAR(displayYaw, car->bodyYaw.GetValue(), 1e-3);
    const Vec3 pivot = Part("Display/BodyRoot/BodyPivot")->transform().localPosition();
    EXPECT_EQ(pivot.x, car->bodyOffsetX.GetValue());

    // A tilted body is lifted so that its edge stays above the road.
    const float roll = car->bodyRoll.GetValue() * engine::kDeg2Rad;
    // The height that keeps a tilted body's low edge on the ground: rest height x cos + half
    // extent x sin. 0.5 is the template's BodyRoot height, 1.0 half the width of 2 and 1.3 half
    // the driveshaftLength of 2.6. The larger of the roll and pitch terms counts, not their sum.
    const float lifted = std::max(0.5f * std::cos(roll) + 1.0f * std::sin(roll),
                                  0.5f * std::cos(car->bodyPitch.GetValue() * engine::kDeg2Rad) +
                                      1.3f * std::sin(car->bodyPitch.GetValue() * engine::kDeg2Rad));
    EXPECT_NEAR(Part("Display/BodyRoot")->transform().localPosition().y, lifted, 1e-5);

    // 12 s: the car arrives at 3 after ten steps of 0.2 units, and the rest lets the damped
    // springs run down.
    for (int i = 0; i < 600; i++) Step(0.02f);
    EXPECT_NEAR(car->bodyYaw.GetValue(), 0, 1e-3);
    EXPECT_NEAR(car->bodyRoll.GetValue(), 0, 1e-3);
    EXPECT_NEAR(Part("Display/BodyRoot")->transform().localPosition().y, 0.5f, 1e-4);
}

// Sets the pose by hand, because Step would lay a flat road without turns under the car.
TEST_F(CarTest, RoadTurnsAndSlopesDriveYawAndPitch) {
    ASSERT_TRUE(MakeCar());
    // The road bends right at 45 degrees a second and climbs at 10 degrees.
    float heading = 0;
    for (int i = 0; i < 10; i++) {
        // Runs before the new pose is set, so it sees the pose of the pass before. The heading
        // changes by 45 x 0.02 = 0.9 degrees a step.
        car->UpdateLevel(0.02f);
        heading += 45 * 0.02f;
        car->SetTransform({0, 0, 0}, Quat::Euler(-10, heading, 0));
    }
    EXPECT_GT(car->bodyYaw.GetValue(), 0);
    EXPECT_NEAR(car->bodyPitch.targetValue, -10 * car->upRotateScale, 1e-4);
    EXPECT_NEAR(car->bodyOffsetZ.targetValue, -10 * car->upRotateScale, 1e-4);
}

TEST_F(CarTest, WheelsRollWithoutSlippingAndTheFrontHalfSteers) {
    ASSERT_TRUE(MakeCar());
    // Half a circumference (radius 0.5) at run speed 10 turns the wheels half round.
    car->RotateWheels(10, engine::kPi * 0.5f / 10);
    // The distance pi / 2 over a radius of 0.5 is pi radians.
    EXPECT_NEAR(car->GetWheelAngle(), 180, 1e-3);
    car->RotateWheels(10, engine::kPi * 0.5f / 10);
    // A full turn may come out just under 360 or just over 0. Adding 1 before fmod and taking it
    // off afterwards brings both near 0: 359.9999 becomes 360.9999, then 0.9999, then -0.0001.
    EXPECT_NEAR(std::fmod(car->GetWheelAngle() + 1, 360.0f) - 1, 0, 1e-3) << "kept within a turn";

    // The axle turns only with the steering, not with the spin.
    auto axle = [&](size_t i) {
        // Spin is about the wheel's X axis and leaves Right where it is; a turn about Y gives it a
        // z part. So steering can be told from spin although one rotation holds both.
        return car->wheelTransforms[i]->transform().localRotation() * Vec3::Right();
    };
    auto steered = [&](size_t i) { return std::fabs(axle(i).z) > 1e-3f; };
    struct Case {
        size_t wheels;
        std::vector<bool> steer;
    };
    // The front half is the count divided by 2, rounded down: 2 of 4, 1 of 3. The larger count
    // comes first because both passes resize the same car's list, and growing it again would add
    // empty references.
    for (const Case& c : {Case{4, {true, true, false, false}}, Case{3, {true, false, false}}}) {
        car->wheelTransforms.resize(c.wheels);
        car->BeginLevel();
        car->Move(4);
        for (int i = 0; i < 20; i++) Step(0.02f);
        // With hardly any yaw the front wheels' turn could stay under the 1e-3 that steered() asks
        // for, and the checks below would fail for the wrong reason.
        ASSERT_GT(car->bodyYaw.GetValueNoScale(), 0.1f);
        for (size_t i = 0; i < c.wheels; i++)
            EXPECT_EQ(steered(i), c.steer[i]) << c.wheels << " wheels, #" << i;
        // Steering turns the wheels against the body's yaw (a negative turn about +Y).
        EXPECT_GT(axle(0).z, 0);
    }
}

TEST_F(CarTest, ThrustersBurnForTheLongerTimeAndGoOut) {
    ASSERT_TRUE(MakeCar());
    auto* thruster = car->thrusters[0].Get();
    car->StartThrusters();
    EXPECT_FALSE(car->HasThruster());
    EXPECT_EQ(thruster->GetTargetValue(), 0);
    car->IgniteThrusters(2);
    EXPECT_TRUE(car->HasThruster());
    EXPECT_EQ(thruster->GetTargetValue(), 1);
    EXPECT_TRUE(Spark("Wind")->IsEnabled());
    Step(0.5f);  // 1.5 s left
    // The timer keeps the larger of what is left and what is asked for; times don't add up. 0.5 is
    // less than the 1.5 left and changes nothing, while 1.7 replaces it.
    car->IgniteThrusters(0.5f);
    EXPECT_FLOAT_EQ(car->GetThrusterTimer(), 1.5f);
    car->IgniteThrusters(1.7f);
    EXPECT_FLOAT_EQ(car->GetThrusterTimer(), 1.7f);
    Step(1.0f);
    EXPECT_TRUE(car->HasThruster());
    // 1.7 - 1.0 - 0.75 is below 0: the timer is held at 0, and the flame's target and the wind go
    // off in the same step.
    Step(0.75f);
    EXPECT_FALSE(car->HasThruster());
    EXPECT_EQ(car->GetThrusterTimer(), 0);
    EXPECT_EQ(thruster->GetTargetValue(), 0);
    EXPECT_FALSE(Spark("Wind")->IsEnabled());
}

TEST_F(CarTest, AThrusterFlameGrowsSmoothlyAndTintsItsOwnMaterial) {
    ASSERT_TRUE(MakeCar());
    auto* thruster = car->thrusters[0].Get();
    // Blue at 0 and red at 1, so the red channel shows how far the flame has grown.
    thruster->gradient.colorKeys = {{engine::Color(0, 0, 1), 0}, {engine::Color(1, 0, 0), 1}};
    thruster->Init(0);
    thruster->SetTargetValue(1);
    auto* ps = car->thrusters[0]->ps.Get();
    float last = 0;
    for (int i = 0; i < 10; i++) {
        thruster->Step(0.05f);
        EXPECT_GT(thruster->GetValue(), last) << "rises without a jump";
        last = thruster->GetValue();
    }
    EXPECT_LT(thruster->GetValue(), 1);
    for (int i = 0; i < 200; i++) thruster->Step(0.05f);
    EXPECT_NEAR(thruster->GetValue(), 1, 1e-3);
    EXPECT_NEAR(ps->scale(), 2, 1e-2);  // sizeCurve(1) x baseScale
    EXPECT_NEAR(ps->material->GetColor("_TintColor").r, 1, 1e-2);
    // The template gives the thruster the same Paint asset as the body, so a tint written to the
    // asset itself would reach both.
    EXPECT_NE(ps->material, paint) << "the shared material keeps its own values";
    EXPECT_FALSE(paint->HasProperty("_TintColor"));
}

TEST_F(CarTest, PaintFinishWheelsAndHat) {
    ASSERT_TRUE(MakeCar());
    ASSERT_EQ(car->GetPaintMaterials().size(), 1u);
    auto own = car->GetPaintMaterials()[0];
    car->SetColor(engine::Color(0, 1, 0));
    EXPECT_EQ(own->GetColor("_Color"), engine::Color(0, 1, 0));
    EXPECT_EQ(paint->GetColor("_Color"), engine::Color(1, 0, 0)) << "other cars keep their paint";

    struct Finish {
        CarFinishType type;
        float metallic, roughness;
    };
    // The unknown type has to follow STANDARD: it leaves the values of the row before it, so it
    // expects the same numbers.
    const Finish finishes[] = {{CarFinishType::METALLIC, 1, 0},
                               {CarFinishType::MATTE, 0.5f, 1},
                               {CarFinishType::STANDARD, 0.8f, 0.5f},
                               {static_cast<CarFinishType>(7), 0.8f, 0.5f}};  // unknown: unchanged
    for (const Finish& f : finishes) {
        car->SetFinishType(f.type);
        EXPECT_FLOAT_EQ(own->GetFloat("_Metallic"), f.metallic) << static_cast<int>(f.type);
        EXPECT_FLOAT_EQ(own->GetFloat("_Roughness"), f.roughness) << static_cast<int>(f.type);
    }

    // Skips children already marked destroyed, which may still be in the list. The hat checks
    // below rely on this, as they run no frame after a change.
    auto live = [](engine::Object* o) {
        std::vector<std::string> names;
        for (const auto& c : o->children())
            if (!c->destroyed()) names.push_back(c->name());
        return names;
    };
    auto wheel = engine::Template::FromText(R"({"objects": [{"name": "Sport"}]})", "Sport.json");
    auto hat = engine::Template::FromText(R"({"objects": [{"name": "Cap"}]})", "Cap.json");
    // A null wheel keeps the stock one on, whereas a null hat, further down, takes the hat off.
    car->SetWheel(nullptr);
    for (const auto& a : car->wheelAttachPoints) EXPECT_EQ(live(a.Get()), std::vector<std::string>{"Stock"});
    car->SetWheel(wheel);
    // Setting the same wheel twice must leave one clone on the attach point, not two side by side.
    car->SetWheel(wheel);
    Frame();
    for (const auto& a : car->wheelAttachPoints)
        EXPECT_EQ(live(a.Get()), std::vector<std::string>{"Sport(Clone)"});
    engine::Object* pivot = car->hatPivot.Get();
    car->SetHat(hat);
    car->SetHat(hat);
    EXPECT_EQ(live(pivot), std::vector<std::string>{"Cap(Clone)"});
    car->SetHat(nullptr);
    EXPECT_TRUE(live(pivot).empty());
    car->SetHat(hat);
    car->UnsetHat();
    EXPECT_TRUE(live(pivot).empty());
}

TEST_F(CarTest, EffectsByName) {
    ASSERT_TRUE(MakeCar());
    EXPECT_EQ(car->GetEffectObject("explode"), Part("Effects/Explode"));
    EXPECT_EQ(car->GetEffectObject("smoke"), nullptr);
    car->SetEffectActive("smoke", true);  // unknown: nothing
    car->ShowInvincibleEffect(true);
    EXPECT_TRUE(Part("Effects/Invincible")->activeSelf());
    car->ShowInvincibleEffect(false);
    EXPECT_FALSE(Part("Effects/Invincible")->activeSelf());
}

TEST_F(CarTest, AnInstantExplosionFliesAwayWaitsAndRespawnsExactlyWhereItWas) {
    ASSERT_TRUE(MakeCar());
    auto* body = car->GetComponent<engine::Rigidbody>();
    level->SetTrackTime(3);
    car->Move(2);
    // Ten steps of 0.2 units bring the car to x = 2, at distance 3 x 10 = 30, level with the
    // obstacle.
    for (int i = 0; i < 10; i++) Step(0.02f);
    const Vec3 pos = car->transform().position();
    const Quat rot = car->transform().rotation();
    // The car must be swaying here, or the check that Revive zeroes the springs would prove
    // nothing.
    ASSERT_NE(car->bodyYaw.GetValue(), 0);

    auto* obstacle = Make<DriveGame::Target>("Obstacle");
    obstacle->Init({0, 0, 30});  // to the car's left: the car flies right
    car->ExplodeInstant(obstacle);
    EXPECT_EQ(car->GetState(), Car::State::EXPLODE_INSTANT);
    EXPECT_FALSE(car->IsRunning());
    EXPECT_FALSE(body->isKinematic());
    Frame(3);  // fixed steps apply the kick
    EXPECT_GT(body->velocity().x, 0);
    EXPECT_GT(body->velocity().z, 0);
    EXPECT_GT(body->velocity().y, 0);
    // About the horizontal axis across the flight: 15 x sin(angle between flight and up),
    // above the bodies' default limit of 7.
    const Vec3 v = body->velocity();
    // The sine of the angle between flight and up is the horizontal part of the velocity over its
    // whole length.
    const float across = std::sqrt(v.x * v.x + v.z * v.z) / v.Length();
    EXPECT_NEAR(body->angularVelocity().Length(), 15 * across, 0.1f);
    EXPECT_GT(body->angularVelocity().Length(), 7);

    auto* explode = Part("Effects/Explode");
    // explodeTime is 1, so the blast is due at 0.5: 0.4 falls short and 0.6, after the next step,
    // is past it.
    car->UpdateLevel(0.4f);
    EXPECT_FALSE(explode->activeSelf()) << "the blast waits for half the explosion";
    car->UpdateLevel(0.2f);
    EXPECT_TRUE(explode->activeSelf());
    // The scale curve falls straight from 1 to 0 over 1 s: 1 - 0.6 = 0.4.
    EXPECT_NEAR(Part("Display")->transform().localScale().x, 0.4f, 1e-4);
    car->UpdateLevel(0.5f);  // played out: the level is asked, the car waits
    EXPECT_EQ(car->GetState(), Car::State::WAIT_RESPAWN);
    EXPECT_FALSE(explode->activeSelf());
    EXPECT_TRUE(body->isKinematic());
    EXPECT_NE(car->transform().position(), pos);

    car->Revive();
    EXPECT_EQ(car->GetState(), Car::State::RESPAWN);
    EXPECT_EQ(car->transform().position(), pos);
    EXPECT_EQ(car->transform().rotation(), rot);
    for (SpringVariable* s : {&car->bodyOffsetX, &car->bodyOffsetY, &car->bodyOffsetZ, &car->bodyRoll,
                              &car->bodyPitch, &car->bodyYaw}) {
        EXPECT_EQ(s->GetValue(), 0);
        // The speed has to go too: a spring at 0 with speed left would swing out again on the next
        // update.
        EXPECT_EQ(s->velocity, 0);
    }
    EXPECT_TRUE(Part("Effects/Respawn")->activeSelf());
    car->UpdateLevel(0.5f);
    EXPECT_NEAR(Part("Display")->transform().localScale().x, 0.5f, 1e-4);
    car->UpdateLevel(0.6f);
    EXPECT_TRUE(car->IsRunning());
    EXPECT_FALSE(Part("Effects/Respawn")->activeSelf());
    EXPECT_NEAR(Part("Display")->transform().localScale().x, 1, 1e-4);
}

TEST_F(CarTest, AnImpactRecordsItsFlightAndRewindsIt) {
    ASSERT_TRUE(MakeCar());
    car->Impact();
    EXPECT_EQ(car->GetState(), Car::State::IMPACT);
    EXPECT_TRUE(Part("Effects/Spark")->activeSelf());
    // Poses at game times 0.1, 0.2, 0.3 (one record on entry, then one a frame).
    car->ApplyTransformCache({{0, 0, 0}, Quat::Identity(), 0});
    for (int i = 1; i <= 3; i++) {
        car->transform().SetPosition({0, static_cast<float>(i), 0});
        car->UpdateLevel(0.1f);
    }
    // Refers to the car's own list, so the times written below are the ones PlaybackTransform
    // reads. Fixed times keep the table independent of the clock.
    auto& rec = const_cast<std::vector<Car::TransformCache>&>(car->GetRecordedTransforms());
    ASSERT_EQ(rec.size(), 4u);
    for (size_t i = 0; i < rec.size(); i++) rec[i].time = 0.1f * static_cast<float>(i);

    struct P {
        float time;
        bool goesOn;
        float y;
        size_t left;
    };
    // Recorded: y 0 at 0.0 (the entry pose, before the car moved), 1 at 0.1, 2 at 0.2, 3 at 0.3.
    rec[0].position = {0, 0, 0};
    // Times must fall from row to row, since playback drops the records it has passed. 0.5 is
    // beyond the last record and shows its pose. 0.25 lies halfway between 0.2 and 0.3: y is 2.5
    // and all 4 stay. 0.15 drops the record at 0.3, and 0.05 the one at 0.2. Before the first
    // record the car gets the first pose, the list is emptied and the call returns false.
    for (const P& p : {P{0.5f, true, 3, 4}, P{0.25f, true, 2.5f, 4}, P{0.15f, true, 1.5f, 3},
                       P{0.05f, true, 0.5f, 2}, P{-0.1f, false, 0, 0}}) {
        EXPECT_EQ(car->PlaybackTransform(p.time), p.goesOn) << p.time;
        EXPECT_NEAR(car->transform().position().y, p.y, 1e-4) << p.time;
        EXPECT_EQ(car->GetRecordedTransforms().size(), p.left) << p.time;
    }
    EXPECT_FALSE(car->PlaybackTransform(0));

    // The rewind as a state: back to the road once it has reached its start.
    car->SetState(Car::State::RUNNING);
    car->Impact();
    car->UpdateLevel(0.1f);
    // Revive goes by the state it finds: after an impact it rewinds, while from WAIT_RESPAWN it
    // respawns.
    car->Revive();
    EXPECT_EQ(car->GetState(), Car::State::IMPACT_REVERSE);
    EXPECT_FALSE(Part("Effects/Spark")->activeSelf());
    EXPECT_TRUE(car->GetComponent<engine::Rigidbody>()->isKinematic());
    // The count bounds the loop, so a rewind that doesn't end fails the check below instead of
    // hanging the test.
    for (int i = 0; i < 100 && !car->IsRunning(); i++) car->UpdateLevel(0.1f);
    EXPECT_TRUE(car->IsRunning());
}

TEST_F(CarTest, AnExplosionLosesTheLevelOnce) {
    ASSERT_TRUE(MakeCar());
    car->Impact();
    car->UpdateLevel(0.1f);
    car->Explode();
    EXPECT_TRUE(car->GetRecordedTransforms().empty());
    EXPECT_TRUE(Part("Effects/Explode")->activeSelf());
    EXPECT_FALSE(Part("Effects/Spark")->activeSelf());
    // 1.5 s is past explodeTime, yet the state stays EXPLODE: unlike ExplodeInstant, this doesn't
    // go on to wait for a respawn. The scale rests at the curve's end, 0.
    for (int i = 0; i < 15; i++) car->UpdateLevel(0.1f);
    EXPECT_EQ(car->GetState(), Car::State::EXPLODE);
    EXPECT_NEAR(Part("Display")->transform().localScale().x, 0, 1e-5);
}

}  // namespace
}  // namespace drivetest
