// The virtual-camera rig: which camera is live, blends, cuts, follow and damping, on
// the manual clock (quarter-second frames, so eased weights are exact).
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/VirtualCamera.h"

namespace engine {
namespace {

constexpr float kStep = 0.25f;

// Builds a fresh world for each test, with the real camera and its brain on one object. Tests add
// virtual cameras, change them, call Tick to let the brain react, then read the result through
// Shown. The raw pointers do not own anything and must not be used once the world is reset.
class VirtualCameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The world comes first because Object::Create is given no world to work in.
        world = std::make_unique<World>(std::make_unique<ManualClock>(kStep));
        Object* main = Object::Create("Main");
        camera = main->AddComponent<Camera>();
        brain = main->AddComponent<CameraBrain>();
    }
    void TearDown() override { world.reset(); }

    // Priority and field of view are set after the component is added, so they take effect at the
    // next Tick.
    VirtualCamera* Make(const std::string& name, int priority, Vec3 position, float fov = 60) {
        Object* o = Object::Create(name);
        o->transform().SetPosition(position);
        auto* v = o->AddComponent<VirtualCamera>();
        v->priority = priority;
        v->fieldOfView = fov;
        return v;
    }
    // The brain shares its object with the Camera, so this is the real camera's position, not that
    // of any virtual one.
    Vec3 Shown() const { return brain->transform().position(); }

    std::unique_ptr<World> world;
    Camera* camera = nullptr;
    CameraBrain* brain = nullptr;
};

TEST_F(VirtualCameraTest, HighestPriorityIsLiveAndLaterActivationBreaksTies) {
    VirtualCamera* a = Make("a", 10, {1, 0, 0});
    VirtualCamera* b = Make("b", 20, {2, 0, 0});
    VirtualCamera* c = Make("c", 20, {3, 0, 0});
    world->Tick();
    EXPECT_EQ(brain->LiveCamera(), c);    // b and c tie; c became active last
    EXPECT_EQ(Shown(), (Vec3{3, 0, 0}));  // the first camera ever shown is a cut

    // Switching c off and on, then b, makes b the last to become active, so b now wins the tie at
    // 20.
    c->gameObject()->SetActive(false);
    c->gameObject()->SetActive(true);
    b->gameObject()->SetActive(false);
    b->gameObject()->SetActive(true);
    world->Tick();
    EXPECT_EQ(brain->LiveCamera(), b);

    a->priority = 30;
    world->Tick();
    EXPECT_EQ(brain->LiveCamera(), a);
    EXPECT_TRUE(brain->IsBlending());

    // Disabling the component is enough to take a camera out of the running; its object stays
    // active. Of b and c, still tied at 20, b is the later.
    a->SetEnabled(false);
    world->Tick();
    EXPECT_EQ(brain->LiveCamera(), b);
}

TEST_F(VirtualCameraTest, FindByNameSeesInactiveCamerasAndPrefersTheCameraName) {
    VirtualCamera* a = Make("object-a", 10, {});
    a->cameraName = "normal";
    VirtualCamera* b = Make("intro", 10, {});
    b->gameObject()->SetActive(false);
    EXPECT_EQ(VirtualCamera::FindByName("normal"), a);
    // Once cameraName is set, the object's own name no longer finds the camera. The intro camera
    // has none set and is found by its object name.
    EXPECT_EQ(VirtualCamera::FindByName("object-a"), nullptr);
    EXPECT_EQ(VirtualCamera::FindByName("intro"), b);
    EXPECT_EQ(VirtualCamera::FindByName("outro"), nullptr);
}

TEST_F(VirtualCameraTest, PriorityChangeBlendsWithEaseInOut) {
    Make("a", 10, {0, 0, 0}, 40);
    VirtualCamera* b = Make("b", 5, {10, 0, 0}, 80);
    brain->defaultBlendTime = 1.0f;
    // Shows a first, so that raising b is a change between two cameras and not the opening cut.
    world->Tick();
    ASSERT_EQ(Shown(), (Vec3{0, 0, 0}));
    b->priority = 100;
    // Elapsed 0, 0.25, 0.5, 0.75, 1: weights 3t^2 - 2t^3.
    const float weights[] = {0, 0.15625f, 0.5f, 0.84375f, 1};
    for (float w : weights) {
        world->Tick();
        EXPECT_FLOAT_EQ(Shown().x, 10 * w) << "weight " << w;
        EXPECT_FLOAT_EQ(camera->fieldOfView, 40 + 40 * w) << "weight " << w;
    }
    EXPECT_FALSE(brain->IsBlending());
    world->Tick();
    EXPECT_FLOAT_EQ(Shown().x, 10);
}

TEST_F(VirtualCameraTest, BlendTimeTakesTheMostSpecificEntry) {
    brain->defaultBlendTime = 2;
    // An exact pair wins, then a named source with any target, then any source with a named
    // target, then the default. So intro to outro takes 3 although the 0.5 entry also matches and
    // stands earlier in the list. Entries work one way only: b to a falls back to 2, while the 0
    // from a to b is a real entry and not a missing one.
    brain->customBlends = {{"*", "outro", 0.5f}, {"intro", "normal", 1.5f}, {"intro", "*", 3}, {"a", "b", 0}};
    struct Case {
        const char *from, *to;
        float time;
    } cases[] = {
        {"intro", "normal", 1.5f}, {"intro", "outro", 3}, {"normal", "outro", 0.5f},
        {"normal", "intro", 2},    {"a", "b", 0},         {"b", "a", 2},
    };
    for (auto& c : cases) EXPECT_FLOAT_EQ(brain->BlendTime(c.from, c.to), c.time) << c.from << "->" << c.to;
}

TEST_F(VirtualCameraTest, ZeroBlendTimeAndCutJumpAtOnce) {
    Make("a", 10, {0, 0, 0});
    VirtualCamera* b = Make("b", 5, {10, 0, 0});
    VirtualCamera* c = Make("c", 1, {20, 0, 0});
    brain->customBlends = {{"a", "b", 0}};
    world->Tick();
    b->priority = 50;
    world->Tick();
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(Shown(), (Vec3{10, 0, 0}));

    // A cut in the middle of a blend ends it; a cut with the change itself skips it.
    c->priority = 60;
    // The first tick starts the blend at weight 0 and the second moves it on, so the cut lands
    // partway through.
    world->Tick();
    world->Tick();
    ASSERT_TRUE(brain->IsBlending());
    brain->Cut();
    world->Tick();
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(Shown(), (Vec3{20, 0, 0}));

    b->priority = 70;
    // The brain has not yet seen the new priority. The cut must hold until the next Tick, which
    // both notices the change and skips its blend.
    brain->Cut();
    world->Tick();
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(Shown(), (Vec3{10, 0, 0}));
}

TEST_F(VirtualCameraTest, BlendFollowsAMovingOutgoingCamera) {
    VirtualCamera* a = Make("a", 10, {0, 0, 0});
    VirtualCamera* b = Make("b", 5, {0, 0, 100});
    world->Tick();
    b->priority = 20;
    world->Tick();  // blend starts
    // The outgoing camera is read again on each frame of the blend; had its pose been kept from
    // the start, x would stay 0 instead of reaching 8 x 0.84375 = 6.75.
    a->transform().SetPosition({8, 0, 0});
    world->Tick();  // weight 0.15625
    EXPECT_FLOAT_EQ(Shown().x, 8 * (1 - 0.15625f));
    EXPECT_FLOAT_EQ(Shown().z, 100 * 0.15625f);
}

TEST_F(VirtualCameraTest, LosingTheOutgoingCameraOrInterruptingBlendsFromWhatIsShown) {
    VirtualCamera* a = Make("a", 10, {0, 0, 0});
    VirtualCamera* b = Make("b", 5, {10, 0, 0});
    VirtualCamera* c = Make("c", 1, {0, 10, 0});
    world->Tick();
    b->priority = 20;
    world->Tick();
    world->Tick();
    world->Tick();  // weight 0.5: shown (5, 0, 0)
    ASSERT_FLOAT_EQ(Shown().x, 5);
    Object::Destroy(a->gameObject());  // the outgoing camera goes mid-blend
    c->priority = 30;                  // and the blend is interrupted
    world->Tick();
    EXPECT_EQ(brain->LiveCamera(), c);
    // The new blend is at weight 0, so the picture must not jump, even though a is gone and b is
    // no longer live.
    EXPECT_EQ(Shown(), (Vec3{5, 0, 0}));
    world->Tick();  // weight 0.15625 from the frozen (5, 0, 0) to (0, 10, 0)
    EXPECT_FLOAT_EQ(Shown().x, 5 * (1 - 0.15625f));
    EXPECT_FLOAT_EQ(Shown().y, 10 * 0.15625f);

    // Deactivating the live camera blends to the next one from the pose shown.
    for (int i = 0; i < 4; i++) world->Tick();
    // The blend to c had reached 0.25 s; four more ticks take it past its one second.
    ASSERT_FALSE(brain->IsBlending());
    c->gameObject()->SetActive(false);
    world->Tick();
    EXPECT_EQ(brain->LiveCamera(), b);
    EXPECT_TRUE(brain->IsBlending());
    EXPECT_EQ(Shown(), (Vec3{0, 10, 0}));
}

TEST_F(VirtualCameraTest, NoActiveCameraKeepsTheRealCameraWhereItIs) {
    VirtualCamera* a = Make("a", 10, {3, 4, 5});
    world->Tick();
    a->SetEnabled(false);
    world->Tick();
    EXPECT_EQ(brain->LiveCamera(), nullptr);
    // With no candidate left, the brain leaves the last pose in place and does not return to the
    // origin.
    EXPECT_EQ(Shown(), (Vec3{3, 4, 5}));
}

TEST_F(VirtualCameraTest, FollowOffsetIsInTheTargetsFrameAndLookAtAims) {
    Object* car = Object::Create("car");
    car->transform().SetPositionAndRotation({10, 0, 0}, Quat::Euler(0, 90, 0));  // facing +X
    Object* mark = Object::Create("mark");
    mark->transform().SetPosition({10, 0, 50});
    VirtualCamera* v = Make("chase", 10, {});
    v->follow = car;
    // Two up and six behind the car. The 90 degree turn makes behind point along -X, so the camera
    // lands at (10 - 6, 2, 0) = (4, 2, 0).
    v->followOffset = {0, 2, -6};
    world->Tick();
    Vec3 p = Shown();
    EXPECT_NEAR(p.x, 4, 1e-4);
    EXPECT_NEAR(p.y, 2, 1e-4);
    EXPECT_NEAR(p.z, 0, 1e-4);
    Vec3 f = brain->transform().forward();
    // With no lookAt the view takes the car's heading, although the virtual camera's own object
    // was never turned.
    EXPECT_NEAR(f.x, 1, 1e-4);

    v->lookAt = mark;
    world->Tick();
    // Aim is measured from the offset position, not from the car. Both vectors have length 1, so a
    // dot product of 1 means they point the same way.
    Vec3 aim = (Vec3{10, 0, 50} - Shown()).Normalized();
    f = brain->transform().forward();
    EXPECT_NEAR(Vec3::Dot(f, aim), 1, 1e-5);
}

TEST_F(VirtualCameraTest, DampingApproachesExponentiallyAndANewCameraStartsOnTarget) {
    Object* car = Object::Create("car");
    VirtualCamera* v = Make("chase", 10, {});
    v->follow = car;
    v->positionDamping = 0.5f;
    world->Tick();
    EXPECT_EQ(Shown(), (Vec3{0, 0, 0}));
    car->transform().SetPosition({0, 0, 10});
    world->Tick();
    // The share of the distance still left after one frame: exp(-0.5), about 0.607, so z is about
    // 3.93. A second frame multiplies by it again, leaving about 0.368 and z near 6.32.
    float keep = std::exp(-kStep / 0.5f);
    EXPECT_NEAR(Shown().z, 10 * (1 - keep), 1e-4);
    world->Tick();
    EXPECT_NEAR(Shown().z, 10 * (1 - keep * keep), 1e-4);

    // Reactivated far away, it does not drag in from its old pose.
    v->gameObject()->SetActive(false);
    car->transform().SetPosition({0, 0, 500});
    v->gameObject()->SetActive(true);
    // Damping on from z = 6.32 would reach only about 200 in this one frame, so arriving at 500
    // shows that the old pose was dropped.
    brain->Cut();
    world->Tick();
    EXPECT_NEAR(Shown().z, 500, 1e-3);
}

}  // namespace
}  // namespace engine
