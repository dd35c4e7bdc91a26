/*
 * Runs rigid bodies through whole World frames and compares their motion with values worked out
 * from the step length. The fixture tests create a body, set it up, queue forces or moves and then
 * tick, since what is queued shows only after a step. A manual clock makes the elapsed time of
 * each frame exact. Gravity is a static setting that outlives a world, so the fixture puts it back
 * after each test. The determinism test builds its own worlds with different frame lengths and
 * compares the final poses byte by byte.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;

namespace {

// Has to equal the engine's fixed step. Otherwise a Tick would no longer be one physics step and
// the expected values below would all be off.
constexpr float kDt = 0.02f;

// A world whose every frame is exactly one fixed step (after the first frame,
// which has no elapsed time).
class RigidbodyTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = std::make_unique<World>(std::make_unique<ManualClock>(kDt));
        world->Tick();
    }
    void TearDown() override {
        world.reset();
        Physics::SetGravity(Physics::kDefaultGravity);
    }
    // The position is set before the Rigidbody is added, so the body starts its life at that
    // place.
    Rigidbody* Body(Vec3 at = {}) {
        Object* o = Object::Create("body");
        o->transform().SetPosition(at);
        return o->AddComponent<Rigidbody>();
    }
    void Steps(int n) {
        for (int i = 0; i < n; i++) world->Tick();
    }
    std::unique_ptr<World> world;
};

TEST_F(RigidbodyTest, GravityFallsBySemiImplicitEuler) {
    Physics::SetGravity({0, -10, 0});
    Rigidbody* b = Body({0, 100, 0});
    Rigidbody* floating = Body({5, 0, 0});
    floating->useGravity = false;
    const int n = 50;
    // After 50 steps of 0.02 s the speed is -10 and the drop is 10 * 0.0004 * 1275 = 5.1, so y is
    // 94.9. Moving with the old velocity first would drop only 4.9, far outside the tolerance.
    Steps(n);
    // The velocity is updated first and moves the body: y drops by g dt^2 n(n+1)/2.
    EXPECT_NEAR(b->velocity().y, -10.0f * kDt * n, 1e-4f);
    EXPECT_NEAR(b->position().y, 100.0f - 10.0f * kDt * kDt * n * (n + 1) / 2.0f, 1e-3f);
    EXPECT_EQ(b->position().x, 0.0f);
    EXPECT_EQ(floating->position(), (Vec3{5, 0, 0}));
    EXPECT_EQ(floating->velocity(), (Vec3{}));
}

TEST_F(RigidbodyTest, ForceModesChangeVelocityByTheirOwnRule) {
    struct Case {
        ForceMode mode;
        // Mass divides Force and Impulse only, and the step length scales Force and Acceleration
        // only: 0.1, 0.2, 5 and 10 in the order of the table.
        float expected;  // velocity after one step of 10 units on a 2 kg body
    } cases[] = {
        {ForceMode::Force, 10.0f / 2.0f * kDt},
        {ForceMode::Acceleration, 10.0f * kDt},
        {ForceMode::Impulse, 10.0f / 2.0f},
        {ForceMode::VelocityChange, 10.0f},
    };
    for (const Case& c : cases) {
        Rigidbody* b = Body();
        b->useGravity = false;
        b->SetMass(2);
        b->AddForce({10, 0, 0}, c.mode);
        EXPECT_EQ(b->velocity().x, 0.0f) << "added forces wait for the step";
        Steps(1);
        EXPECT_NEAR(b->velocity().x, c.expected, 1e-5f) << static_cast<int>(c.mode);
        // The step moves the body with the velocity it has just changed, so an impulse that gives
        // 5 units a second already shows 0.1 of movement after one step.
        EXPECT_NEAR(b->position().x, c.expected * kDt, 1e-6f);
        Steps(1);
        EXPECT_NEAR(b->velocity().x, c.expected, 1e-5f) << "a force lasts one step only";
        Object::Destroy(b->gameObject());
    }
    Rigidbody* b = Body();
    b->useGravity = false;
    // A yaw of 90 degrees takes the body's own +Z to the world's +X, which is why the push along
    // local Z is expected in x.
    b->gameObject()->transform().SetRotation(Quat::Euler(0, 90, 0));
    b->AddRelativeForce({0, 0, 1}, ForceMode::VelocityChange);
    Steps(1);
    EXPECT_NEAR(b->velocity().x, 1.0f, 1e-5f) << "a relative force turns with the body";
    EXPECT_NEAR(b->velocity().z, 0.0f, 1e-5f);
}

TEST_F(RigidbodyTest, DragDampsByOneOverOnePlusDragDtAndNeverReverses) {
    Rigidbody* b = Body();
    b->useGravity = false;
    b->SetDrag(5);
    b->SetVelocity({10, 0, 0});
    Steps(3);
    // Each step divides the velocity by 1 + 5 * 0.02 = 1.1, so three steps leave 10 / 1.331, about
    // 7.51.
    EXPECT_NEAR(b->velocity().x, 10.0f / std::pow(1.0f + 5 * kDt, 3.0f), 1e-4f);
    // Here the divisor is 20001, which leaves about 0.0004. A factor of 1 - drag * dt would be
    // near -20000 and throw the body backwards.
    b->SetDrag(1e6f);
    Steps(1);
    EXPECT_GE(b->velocity().x, 0.0f);
    EXPECT_LT(b->velocity().x, 1e-3f);

    Rigidbody* spin = Body();
    spin->useGravity = false;
    spin->SetAngularDrag(2);
    spin->SetAngularVelocity({0, 1, 0});
    Steps(2);
    EXPECT_NEAR(spin->angularVelocity().y, 1.0f / std::pow(1.0f + 2 * kDt, 2.0f), 1e-5f);
}

TEST_F(RigidbodyTest, TorquesTurnAboutTheCentreOfMassWithinTheSpeedLimit) {
    Rigidbody* b = Body({0, 0, 0});
    b->useGravity = false;
    // With no angular drag the impulse of 4 over an inertia of 2 gives exactly 2 radians a second.
    // Body p below keeps its default drag and therefore has to divide by 1 + 0.05 * dt.
    b->SetAngularDrag(0);
    b->SetInertiaTensor({2, 2, 2});
    b->centerOfMass = {1, 0, 0};
    b->AddTorque({0, 0, 4}, ForceMode::Impulse);
    Steps(1);
    EXPECT_NEAR(b->angularVelocity().z, 2.0f, 1e-5f) << "angular impulse over inertia";
    EXPECT_NEAR(b->worldCenterOfMass().x, 1.0f, 1e-5f) << "the centre of mass stays put";
    EXPECT_NEAR(b->worldCenterOfMass().y, 0.0f, 1e-5f);
    // 2 radians a second for 0.02 s is 0.04 radians, about 2.29 degrees.
    EXPECT_NEAR(b->rotation().EulerAngles().z, 2.0f * kDt * kRad2Deg, 1e-3f);

    // Pushing the right side up spins it about +Z (right towards up), and moves it up.
    Rigidbody* p = Body({10, 0, 0});
    p->useGravity = false;
    // The point lies one unit to the right of the centre, so the arm (1,0,0) crossed with the push
    // (0,1,0) gives a turn of 1 about +Z. VelocityChange leaves mass and inertia out of both
    // results.
    p->AddForceAtPosition({0, 1, 0}, {11, 0, 0}, ForceMode::VelocityChange);
    Steps(1);
    EXPECT_NEAR(p->velocity().y, 1.0f, 1e-5f);
    EXPECT_NEAR(p->angularVelocity().z, 1.0f / (1.0f + 0.05f * kDt), 1e-5f);
    // The velocity of a point is the body's own plus spin times arm. The arm is 1 along x, so the
    // spin is added once to y.
    EXPECT_NEAR(p->GetPointVelocity({11, 0, 0}).y, 1.0f + p->angularVelocity().z, 1e-4f);

    Rigidbody* fast = Body();
    fast->useGravity = false;
    fast->AddTorque({0, 15, 0}, ForceMode::VelocityChange);
    Steps(1);
    EXPECT_NEAR(fast->angularVelocity().Length(), 7.0f, 1e-4f) << "clamped to maxAngularVelocity";

    // A body with its rotation frozen takes the torque's push without turning.
    Rigidbody* frozen = Body({20, 0, 0});
    frozen->useGravity = false;
    frozen->freezeRotation = true;
    frozen->AddForceAtPosition({0, 1, 0}, {21, 0, 0}, ForceMode::VelocityChange);
    Steps(2);
    EXPECT_NEAR(frozen->velocity().y, 1.0f, 1e-5f);
    EXPECT_EQ(frozen->angularVelocity(), Vec3());
    // A quaternion and its negative are the same rotation, so only the size of the dot product
    // counts.
    EXPECT_NEAR(std::fabs(Quat::Dot(frozen->rotation(), Quat::Identity())), 1.0f, 1e-6f);
}

TEST_F(RigidbodyTest, KinematicSwitchZeroesVelocitiesAndDropsAddedForces) {
    Rigidbody* b = Body({0, 5, 0});
    b->SetVelocity({1, 2, 3});
    b->SetAngularVelocity({1, 0, 0});
    // This impulse is still waiting for a step when the switch comes. It must be dropped there, or
    // it would fire once the body is dynamic again.
    b->AddForce({100, 0, 0}, ForceMode::Impulse);
    b->SetIsKinematic(true);
    EXPECT_EQ(b->velocity(), (Vec3{}));
    EXPECT_EQ(b->angularVelocity(), (Vec3{}));
    b->AddForce({0, 100, 0}, ForceMode::VelocityChange);  // ignored while kinematic
    Steps(3);
    EXPECT_EQ(b->position(), (Vec3{0, 5, 0})) << "no gravity, no forces";

    b->MovePosition({2, 5, 0});
    EXPECT_EQ(b->position(), (Vec3{0, 5, 0})) << "moves at the next step";
    Steps(1);
    EXPECT_EQ(b->position(), (Vec3{2, 5, 0}));
    b->gameObject()->transform().SetPosition({3, 5, 0});  // driven by its transform

    // The move to x = 2 and the transform's jump to x = 3 must leave no velocity behind when the
    // body becomes dynamic.
    b->SetIsKinematic(false);
    EXPECT_EQ(b->velocity(), (Vec3{}));
    Steps(1);
    EXPECT_NEAR(b->velocity().y, -9.81f * kDt, 1e-5f) << "dynamic again: from rest, under gravity";
    EXPECT_EQ(b->velocity().x, 0.0f) << "the impulse added before the switch is gone";
    EXPECT_EQ(b->position().x, 3.0f);
}

TEST_F(RigidbodyTest, LoadedFieldsAreSanitisedAndAZeroMassStaysFinite) {
    // Mass, drag and the first inertia value are out of range on purpose, while the centre of mass
    // and the speed limit are valid and have to come through unchanged.
    ASSERT_NE(world->LoadSceneFromText(R"({"objects":[{"name":"car","components":[
        {"type":"Rigidbody","mass":0,"drag":-1,"isKinematic":false,"useGravity":false,
         "centerOfMass":[0,-0.4,0],"inertiaTensor":[0,1,1],"maxAngularVelocity":20}]}]})",
                                       "Car"),
              nullptr);
    auto* b = world->Find("car")->GetComponent<Rigidbody>();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->centerOfMass, (Vec3{0, -0.4f, 0}));
    EXPECT_EQ(b->maxAngularVelocity(), 20.0f);
    EXPECT_EQ(b->mass(), Rigidbody::kMinMass);
    EXPECT_EQ(b->drag(), 0.0f);
    EXPECT_EQ(b->inertiaTensor().x, Rigidbody::kMinMass);
    // Both pushes are divided by the smallest allowed mass or inertia. The results may be huge,
    // but a plain zero would have made them infinite.
    b->AddForce({1, 0, 0});
    b->AddTorque({1, 0, 0}, ForceMode::Impulse);
    Steps(1);
    EXPECT_TRUE(std::isfinite(b->velocity().x));
    EXPECT_TRUE(std::isfinite(b->angularVelocity().x));
    EXPECT_TRUE(std::isfinite(b->position().x));
    // The mass is 3 first, so that a result of 1 proves a return to the default and not that the
    // old value was kept.
    b->SetMass(3);
    b->SetMass(std::nanf(""));
    EXPECT_EQ(b->mass(), 1.0f) << "not a number: back to the default";
}

// Compared with memcmp, so it should hold nothing but plain floats: padding bytes between fields
// have no fixed value and could differ between equal poses.
struct Pose {
    Vec3 p;
    Quat q;
};

// The same fixed steps give the same bits whatever the frame rate.
Pose Simulate(double frameStep, int fixedSteps) {
    World world(std::make_unique<ManualClock>(frameStep));
    Object* o = Object::Create("b");
    auto* b = o->AddComponent<Rigidbody>();
    b->SetDrag(0.3f);
    b->SetVelocity({3, 8, 1});
    b->SetAngularVelocity({0.5f, 2, 0});
    b->centerOfMass = {0, -0.4f, 0};
    double simulated = 0;
    world.Tick();
    // The small margin absorbs rounding in the running sum, which could otherwise end just below
    // the target and cost an extra frame. For 100 steps this makes 200 ticks of 0.01, 100 of 0.02
    // or 50 of 0.04, after the first tick without elapsed time.
    while (simulated < fixedSteps * 0.02 - 1e-6) {
        world.Tick();
        simulated += frameStep;
    }
    return {b->position(), b->rotation()};
}

TEST(RigidbodyDeterminism, SameFixedStepsGiveIdenticalResultsAtAnyFrameRate) {
    Pose a = Simulate(0.02, 100);
    Pose b = Simulate(0.01, 100);
    Pose c = Simulate(0.04, 100);
    EXPECT_EQ(std::memcmp(&a, &b, sizeof(Pose)), 0);
    EXPECT_EQ(std::memcmp(&a, &c, sizeof(Pose)), 0);
    // Two bodies that never moved would also be identical, so this makes sure the simulation did
    // something.
    EXPECT_NE(a.p.y, 0.0f);
}

}  // namespace
