// The two helpers: turning about the own up axis on game time, and destruction after a
// time of game time.
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "shell/ShellWorldTest.h"
#include "shell/widgets/AutoDestroy.h"
#include "shell/widgets/AutoRotate.h"

namespace {

using engine::Object;

// Advances a test world frame by frame and checks what the two helpers did to their objects.
// Frames(n) is the only source of time here, at 0.01 s a frame. Two tests set the global time
// scale to 0, so TearDown puts it back to 1 before the world goes, or later tests would stand
// still.
class AutoComponentsTest : public shelltest::WorldTest {
protected:
    void TearDown() override {
        engine::Time::SetTimeScale(1);
        WorldTest::TearDown();
    }
    void Frames(int n) {
        for (int i = 0; i < n; i++) world->Tick();
    }
};

TEST_F(AutoComponentsTest, AutoRotateTurnsAboutItsOwnUpAxisOnGameTime) {
    Object* o = Object::Create("Spinner");
    // The tilt moves the object's own up away from the world's, so a turn about the world's axis
    // would fail the check on up below.
    o->transform().SetLocalEulerAngles({0, 0, 30});
    const engine::Vec3 up = o->transform().up();
    o->AddComponent<AutoRotate>()->speed = 90;
    Frames(1);  // no time in the first frame
    const engine::Vec3 forward = o->transform().forward();
    Frames(100);  // 1 s
    EXPECT_LT((o->transform().up() - up).Length(), 1e-4f);
    EXPECT_NEAR(engine::Vec3::Dot(o->transform().forward(), forward), 0.0f, 1e-3f) << "a quarter turn";
    engine::Time::SetTimeScale(0);
    const engine::Vec3 paused = o->transform().forward();
    Frames(50);
    EXPECT_LT((o->transform().forward() - paused).Length(), 1e-5f);
}

TEST_F(AutoComponentsTest, AutoDestroyGoesAfterItsTimeEvenWhenDeactivated) {
    Object* o = Object::Create("Spark");
    o->AddComponent<AutoDestroy>()->time = 0.5f;
    engine::Ref<Object> ref(o);
    Frames(2);
    o->SetActive(false);
    engine::Time::SetTimeScale(0);
    Frames(100);
    EXPECT_TRUE(ref) << "game time stands still";
    engine::Time::SetTimeScale(1);
    // About 0.01 s had counted before the pause, so 40 frames make roughly 0.41 s, short of 0.5.
    // The next 15 bring it to about 0.56 s, and the object goes.
    Frames(40);
    EXPECT_TRUE(ref);
    Frames(15);
    EXPECT_FALSE(ref);
}

}  // namespace
