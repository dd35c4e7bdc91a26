// The prototype movers: the waypoint follower, the three-lane car and the endless runner.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "gameplay/prototype/Car.h"
#include "gameplay/prototype/LookCamera.h"
#include "gameplay/prototype/Move.h"
#include "gameplay/prototype/Move1.h"
#include "shell/utilities/PoolManager.h"

namespace {

using engine::Vec3;

// Puts one prototype component at a time on a bare object, sets its public fields by hand and
// checks where it ends up. The follower and the runner are driven by world ticks, while the car
// and the camera are driven by direct calls to their own methods, so no frame has to pass. Each
// test has its own world with a fixed 0.02 s step, which keeps the results repeatable.
class PrototypeMoversTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = std::make_unique<engine::World>(std::make_unique<engine::ManualClock>(0.02));
    }
    void TearDown() override { world.reset(); }
    // The object is placed before T is added, so T never sees it at the origin first. Start waits
    // for the next world tick, which leaves room to fill in fields after this returns.
    template <class T>
    T* Add(Vec3 at = {}) {
        engine::Object* o = engine::Object::Create("mover");
        o->transform().SetPosition(at);
        return o->AddComponent<T>();
    }
    std::unique_ptr<engine::World> world;
};

TEST_F(PrototypeMoversTest, TheWaypointFollowerStepsAPercentAFrameAndRestsAtTheFirstPoint) {
    Move1* m = Add<Move1>({0, 0, 0});
    m->points = {{0, 0, 0}, {10, 0, 0}};
    m->orients = {{0, 0, 0}, {0, 90, 0}};
    m->accuracy = 0.01f;
    world->Tick();  // Start, then the first frame: already at point 0, so it heads for point 1
    EXPECT_EQ(m->indexp, 1);
    EXPECT_NEAR(m->transform().position().x, 0.1f, 1e-5f) << "1 % of the way";
    for (int i = 0; i < 2000; ++i) world->Tick();
    // Point 1 reached, then back to point 0, where it rests with the index on the last point.
    EXPECT_EQ(m->indexp, 1);
    // The index is 1 both on the way out and at rest, so only the position shows that the follower
    // came back.
    EXPECT_NEAR(m->transform().position().x, 0, 0.1f);

    // A single waypoint: it stays there.
    Move1* one = Add<Move1>({5, 5, 5});
    // With one entry the index must stay at 0, as there is no point 1 to head for.
    one->points = {{5, 5, 5}};
    one->orients = {{0, 0, 0}};
    one->accuracy = 0.01f;
    for (int i = 0; i < 10; ++i) world->Tick();
    EXPECT_EQ(one->transform().position(), Vec3(5, 5, 5));
    EXPECT_EQ(one->indexp, 0);
}

TEST_F(PrototypeMoversTest, TheCarChangesOneLaneATapWithinThreeLanes) {
    engine::InputSystem input;
    input.SetScreenSize(400, 800);
    Car* c = Add<Car>({0, 1, 0});
    // Lanes lie at -2, 0 and 2, and on a screen 400 wide a tap at 300 is on the right, one at 100
    // on the left. The car does not move between taps, so each counts from the last destination: 0
    // to 2, held at 2, back to 0, on to -2, held at -2. The direction is set even when the lane is
    // held.
    struct Case {
        float x;
        float destination, direction;
    } taps[] = {{300, 2, 1}, {300, 2, 1}, {100, 0, -1}, {100, -2, -1}, {100, -2, -1}};
    float lastDirection = 0;
    for (const Case& t : taps) {
        c->direction = lastDirection;
        c->FindDestination({t.x, 10});
        EXPECT_EQ(c->destination, t.destination) << "tap at " << t.x;
        EXPECT_EQ(c->direction, t.direction) << "tap at " << t.x;
        lastDirection = c->direction;
    }
    // It slides to its lane, and once there stops turning and bobs around height 1.
    for (int i = 0; i < 200; ++i) c->Step(0.02f, static_cast<float>(i) * 0.02f);
    EXPECT_NEAR(c->transform().position().x, -2, 0.01f);
    EXPECT_EQ(c->direction, 0);
    // The height depends on where the bobbing is at the last step, hence the wide margin.
    EXPECT_NEAR(c->transform().position().y, 1, 0.5f);
}

TEST_F(PrototypeMoversTest, TheRunnerLaysTilesAheadFromItsPoolsNeverTheSameTwice) {
    engine::Object* pools = engine::Object::Create("Pools");
    // Has to exist before the tick in which the runner lays its first tiles.
    pools->AddComponent<PoolManager>();
    auto tile = [](const char* name) {
        return engine::Template::FromText(std::string(R"({"objects": [{"name": ")") + name + R"("}]})", name);
    };
    Move* m = Add<Move>();
    m->Tiles = {tile("A"), tile("B")};
    m->speed = 0;
    world->Tick();
    EXPECT_EQ(m->zPos, 2 * Move::TILE_LENGTH) << "two tiles at the start";
    int last = m->num;
    // With two templates the rule forces strict alternation. A fair pick that ignored it would
    // pass all twenty rounds about once in a million runs.
    for (int i = 0; i < 20; ++i) {
        m->LayTile();
        EXPECT_NE(m->num, last) << "never the template laid just before";
        last = m->num;
    }
    // One template: it is used every time.
    Move* single = Add<Move>();
    // Drawing again until the template differs would never end here, so a lone template must be
    // exempt from the rule.
    single->Tiles = {tile("C")};
    world->Tick();
    single->LayTile();
    EXPECT_EQ(single->num, 0);
    // Two tiles from the start plus the one laid by hand.
    EXPECT_EQ(single->zPos, 3 * Move::TILE_LENGTH);
}

TEST_F(PrototypeMoversTest, TheLookCameraKeepsItsPitchShortOfStraightUpOrDown) {
    LookCamera* cam = Add<LookCamera>();
    // Turning by 2 gives a yaw of 10 degrees, 5 per unit, while the pitch is cut off at its limit.
    cam->Look(2, 100);
    EXPECT_FLOAT_EQ(cam->rotY, LookCamera::MAX_PITCH);
    EXPECT_NEAR(cam->transform().localEulerAngles().y, 10, 1e-3f);
    // The pitch adds up between calls, so the step down must be large enough to cross from the
    // upper limit past the lower one.
    cam->Look(0, -1000);
    EXPECT_FLOAT_EQ(cam->rotY, -LookCamera::MAX_PITCH);
}

}  // namespace
