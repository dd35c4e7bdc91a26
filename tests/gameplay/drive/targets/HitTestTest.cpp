// The hit tests of the target shapes as tables of car paths and target placements, with
// the stretching of short paths and a car that did not move at all.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "gameplay/drive/targets/BoxTarget.h"
#include "gameplay/drive/targets/MarkerTarget.h"
#include "gameplay/drive/targets/SphereTarget.h"
#include "gameplay/drive/targets/Target.h"

namespace {

using DriveGame::Target;
using engine::Vec3;
using Music::HitResult;

constexpr float kWidth = 2;   // the car's width
constexpr float kLength = 2;  // the swept length (car length capped at 2)

struct Case {
    const char* what;
    Vec3 last, cur;  // the car's path over the frame
    Vec3 target;     // the target's track-space position
    HitResult want;
};

const char* Name(HitResult r) {
    switch (r) {
        case HitResult::None:
            return "None";
        case HitResult::Good:
            return "Good";
        case HitResult::Normal:
            return "Normal";
        case HitResult::Bad:
            return "Bad";
    }
    return "?";
}

class HitTestTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderr(false);
        world = std::make_unique<engine::World>(std::make_unique<engine::ManualClock>(0.01));
    }
    void TearDown() override {
        world.reset();
        engine::Log::SetStderr(true);
    }
    template <class T>
    T* Make() {
        return engine::Object::Create("Target")->AddComponent<T>();
    }
    void Run(Target* t, const Case& c, float length = kLength) {
        t->Init(c.target);
        const HitResult got = t->CheckHit(c.last, c.cur, kWidth, length);
        EXPECT_EQ(got, c.want) << c.what << ": got " << Name(got);
    }
    std::unique_ptr<engine::World> world;
};

TEST_F(HitTestTest, StretchPathLengthensShortPathsBackAlongThemselves) {
    struct S {
        const char* what;
        Vec3 last, cur;
        Vec3 want;
    };
    const S cases[] = {
        {"long enough: unchanged", {0, 0, 0}, {0, 0, 3}, {0, 0, 0}},
        {"exactly long enough: unchanged", {1, 0, 0}, {1, 0, 2}, {1, 0, 0}},
        {"short, straight", {0, 0, 9.5f}, {0, 0, 10}, {0, 0, 8}},
        // 0.3 across and 0.4 along is 0.5 long; stretched four times, height too.
        {"short, diagonal, climbing", {0.7f, 0.9f, 9.6f}, {1, 1, 10}, {-0.2f, 0.6f, 8.4f}},
        {"not moved: straight back along the road", {4, 1, 10}, {4, 1, 10}, {4, 1, 8}},
    };
    for (const S& c : cases) {
        const Vec3 got = Target::StretchPath(c.last, c.cur, kLength);
        EXPECT_NEAR(got.x, c.want.x, 1e-5) << c.what;
        EXPECT_NEAR(got.y, c.want.y, 1e-5) << c.what;
        EXPECT_NEAR(got.z, c.want.z, 1e-5) << c.what;
    }
}

TEST_F(HitTestTest, BoxHitsWhereTheBandsOverlapAlongThePath) {
    const Case cases[] = {
        {"straight through", {0, 0, 0}, {0, 0, 10}, {0, 0, 5}, HitResult::Good},
        {"wholly behind the path", {0, 0, 10}, {0, 0, 20}, {0, 0, 7.9f}, HitResult::Bad},
        {"its back edge just inside the path", {0, 0, 10}, {0, 0, 20}, {0, 0, 8.1f}, HitResult::Good},
        {"not reached yet", {0, 0, 0}, {0, 0, 4}, {0, 0, 5}, HitResult::None},
        {"front exactly at the car", {0, 0, 0}, {0, 0, 5}, {0, 0, 5}, HitResult::None},
        {"bands touching on the right", {0, 0, 0}, {0, 0, 10}, {2, 0, 5}, HitResult::None},
        {"bands touching on the left", {0, 0, 0}, {0, 0, 10}, {-2, 0, 5}, HitResult::None},
        {"bands just overlapping", {0, 0, 0}, {0, 0, 10}, {1.99f, 0, 5}, HitResult::Good},
        {"passed at the side", {5, 0, 0}, {5, 0, 10}, {0, 0, 5}, HitResult::None},
        // Left of it at the block's front, right of it at its back: crossed in between.
        {"crossed between the two depths", {-10, 0, 0}, {10, 0, 4}, {0, 0, 1}, HitResult::Good},
        {"steered into it over the frame", {-4, 0, 0}, {0, 0, 10}, {0, 0, 9}, HitResult::Good},
        {"steered away from it in time", {0, 0, 0}, {-6, 0, 10}, {0, 0, 8}, HitResult::None},
        // A slow frame: 0.5 along the road, stretched to 2, still meets the block.
        {"slow frame, block just behind", {0, 0, 9.5f}, {0, 0, 10}, {0, 0, 7}, HitResult::Good},
        {"slow frame, block behind the stretch", {0, 0, 9.5f}, {0, 0, 10}, {0, 0, 5.9f}, HitResult::Bad},
        {"not moved, block under the car", {0, 0, 10}, {0, 0, 10}, {0, 0, 9}, HitResult::Good},
        {"not moved, block beside the car", {0, 0, 10}, {0, 0, 10}, {3, 0, 9}, HitResult::None},
        {"not moved, block behind", {0, 0, 10}, {0, 0, 10}, {0, 0, 5}, HitResult::Bad},
        {"only sideways", {-3, 0, 10}, {3, 0, 10}, {0, 0, 9}, HitResult::None},
    };
    auto* box = Make<DriveGame::BoxTarget>();
    for (const Case& c : cases) Run(box, c);
}

TEST_F(HitTestTest, SphereHitsWhenThePathLinePassesCloseToItsCentre) {
    // Radius 0.5: the centre lies 0.5 beyond the target's position; a hit needs the line
    // within 0.5 + 1 of it.
    const Case cases[] = {
        {"straight through", {0, 0, 0}, {0, 0, 10}, {0, 0, 5}, HitResult::Good},
        {"front point exactly at the car", {0, 0, 0}, {0, 0, 10}, {0, 0, 10}, HitResult::Good},
        {"not reached yet", {0, 0, 0}, {0, 0, 10}, {0, 0, 10.01f}, HitResult::None},
        {"behind the path", {0, 0, 10}, {0, 0, 20}, {0, 0, 8.9f}, HitResult::Bad},
        {"its back just inside the path", {0, 0, 10}, {0, 0, 20}, {0, 0, 9.1f}, HitResult::Good},
        {"close at the side", {0, 0, 0}, {0, 0, 10}, {1.4f, 0, 5}, HitResult::Good},
        {"too far at the side", {0, 0, 0}, {0, 0, 10}, {1.6f, 0, 5}, HitResult::None},
        // The line, not the segment: a sphere passed earlier on the same line still counts.
        {"on the line before the segment", {0, 0, 10}, {0, 0, 20}, {0, 0, 9.5f}, HitResult::Good},
        {"diagonal path", {-5, 0, 0}, {5, 0, 10}, {0, 0, 4.5f}, HitResult::Good},
        {"not moved, just ahead", {0, 0, 10}, {0, 0, 10}, {0.5f, 0, 9}, HitResult::Good},
        {"not moved, far to the side", {0, 0, 10}, {0, 0, 10}, {3, 0, 9}, HitResult::None},
    };
    auto* sphere = Make<DriveGame::SphereTarget>();
    sphere->radius = 0.5f;
    for (const Case& c : cases) Run(sphere, c);

    // A car of no length that did not move has no path at all: its point is tested.
    Run(sphere, {"no path at all, at the car", {0, 0, 10}, {0, 0, 10}, {1, 0, 9.8f}, HitResult::Good}, 0);
    Run(sphere, {"no path at all, away", {0, 0, 10}, {0, 0, 10}, {3, 0, 9.8f}, HitResult::None}, 0);
}

TEST_F(HitTestTest, MarkerIsHitOnArrivalAndMissedWhenBehind) {
    const Case cases[] = {
        {"ahead", {0, 0, 0}, {0, 0, 10}, {0, 0, 30}, HitResult::None},
        {"reached exactly", {0, 0, 20}, {0, 0, 30}, {0, 0, 30}, HitResult::Good},
        {"passed this frame", {0, 0, 20}, {0, 0, 30}, {0, 0, 25}, HitResult::Good},
        {"behind the path", {0, 0, 20}, {0, 0, 30}, {0, 0, 19}, HitResult::Bad},
        {"anywhere across the road", {9, 0, 20}, {9, 0, 30}, {-9, 0, 25}, HitResult::Good},
        {"not moved, just behind", {0, 0, 10}, {0, 0, 10}, {0, 0, 9}, HitResult::Good},
        {"not moved, behind the stretch", {0, 0, 10}, {0, 0, 10}, {0, 0, 7}, HitResult::Bad},
    };
    auto* marker = Make<DriveGame::MarkerTarget>();
    for (const Case& c : cases) Run(marker, c);
}

TEST_F(HitTestTest, APlainTargetIsMissedAtItsFirstTest) {
    auto* t = Make<Target>();
    Run(t, {"ahead", {0, 0, 0}, {0, 0, 10}, {0, 0, 100}, HitResult::Bad});
    Run(t, {"on the path", {0, 0, 0}, {0, 0, 10}, {0, 0, 5}, HitResult::Bad});
}

}  // namespace
