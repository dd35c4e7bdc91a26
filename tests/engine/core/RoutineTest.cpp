/*
 * Checks at which point of a frame a waiting coroutine goes on, and what ends it early. A Recorder
 * hosts each routine through StartRoutine, which runs it up to its first wait; later steps come
 * from Tick. The routines write to logs and flags passed by reference, so these locals of the test
 * must outlive the routine. Most tests tick once before starting a routine, so that the host's own
 * start is over.
 */
#include "CoreTestSupport.h"

using namespace engine;
using coretest::Recorder;

namespace {
using Routines = coretest::WorldTest;

Routine Steps(std::vector<std::string>& log) {
    log.push_back("first");
    co_await NextFrame();
    log.push_back("second");
    co_await NextFrame();
    log.push_back("third");
}

TEST_F(Routines, FirstStepRunsInsideStartAndLaterStepsAfterUpdate) {
    auto* r = Object::Create("a")->AddComponent<Recorder>();
    std::vector<std::string> log;
    r->onUpdate = [&](Recorder*) { log.push_back("update"); };
    world->Tick();
    // The Tick above already logged an "update".
    log.clear();
    RoutineHandle h = r->StartRoutine(Steps(log));
    EXPECT_EQ(log, std::vector<std::string>{"first"});
    EXPECT_TRUE(h.IsRunning());
    world->Tick();
    world->Tick();
    // Each Tick resumes the routine once, after the host's Update. Two waits need two Ticks, and
    // the handle stops running as the last step returns.
    EXPECT_EQ(log, (std::vector<std::string>{"first", "update", "second", "update", "third"}));
    EXPECT_FALSE(h.IsRunning());
}

Routine Timed(double seconds, bool real, bool& done) {
    if (real)
        co_await WaitRealSeconds(seconds);
    else
        co_await WaitSeconds(seconds);
    done = true;
}

TEST_F(Routines, ScaledWaitStandsStillAtTimeScaleZeroRealWaitDoesNot) {
    auto* r = Object::Create("a")->AddComponent<Recorder>();
    world->Tick();
    bool scaledDone = false, realDone = false;
    r->StartRoutine(Timed(0.05, false, scaledDone));
    r->StartRoutine(Timed(0.05, true, realDone));
    Time::SetTimeScale(0);
    // With scale 0 the scaled wait gets no time however many frames pass, while the unscaled clock
    // moves on and ends the real wait.
    for (int i = 0; i < 20; i++) world->Tick();
    EXPECT_TRUE(realDone);
    EXPECT_FALSE(scaledDone);
    Time::SetTimeScale(1);
    for (int i = 0; i < 10; i++) world->Tick();
    EXPECT_TRUE(scaledDone);
}

Routine Inner(std::vector<std::string>& log) {
    log.push_back("inner-start");
    co_await WaitSeconds(0.02);
    log.push_back("inner-end");
}
Routine Outer(std::vector<std::string>& log) {
    log.push_back("outer-start");
    // Inner starts within this same call, so "inner-start" is logged before StartRoutine returns.
    // Outer goes on once Inner has reached its end.
    co_await Inner(log);
    log.push_back("outer-end");
}

TEST_F(Routines, NestedRoutineRunsToItsEndThenTheOuterGoesOn) {
    auto* r = Object::Create("a")->AddComponent<Recorder>();
    world->Tick();
    std::vector<std::string> log;
    r->StartRoutine(Outer(log));
    EXPECT_EQ(log, (std::vector<std::string>{"outer-start", "inner-start"}));
    for (int i = 0; i < 5; i++) world->Tick();
    EXPECT_EQ(log, (std::vector<std::string>{"outer-start", "inner-start", "inner-end", "outer-end"}));
}

// Reports when the coroutine frame holding it is destroyed. Forever does not return by itself, so
// its local can be destroyed in no other way than with the frame.
struct Guarded {
    bool* destroyed;
    ~Guarded() { *destroyed = true; }
};
Routine Forever(bool& destroyedLocal, int& ticks) {
    Guarded g{&destroyedLocal};
    for (;;) {
        ticks++;
        co_await NextFrame();
    }
}

// The three ways to stop differ in what survives: after "destroy" the host is gone, so the checks
// after the Ticks use the handle and the locals and leave r alone.
TEST_F(Routines, StopWithHostDestroyOrDeactivateFreesTheFrame) {
    struct Case {
        const char* what;
        std::function<void(Recorder*, RoutineHandle&)> stop;
    } cases[] = {
        {"destroy", [](Recorder* r, RoutineHandle&) { Object::Destroy(r->gameObject()); }},
        {"deactivate", [](Recorder* r, RoutineHandle&) { r->gameObject()->SetActive(false); }},
        {"StopRoutine", [](Recorder* r, RoutineHandle& h) { r->StopRoutine(h); }},
    };
    for (auto& c : cases) {
        auto* r = Object::Create("a")->AddComponent<Recorder>();
        world->Tick();
        bool freed = false;
        int ticks = 0;
        RoutineHandle h = r->StartRoutine(Forever(freed, ticks));
        world->Tick();
        c.stop(r, h);
        // Read after the stop, so the comparison covers just the frames that follow it.
        int before = ticks;
        world->Tick();
        world->Tick();
        EXPECT_EQ(ticks, before) << c.what;
        EXPECT_TRUE(freed) << c.what;
        EXPECT_FALSE(h.IsRunning()) << c.what;
    }
}

// Takes the pointer by value: the coroutine frame then shares ownership of the operation for as
// long as it waits.
Routine WaitOp(std::shared_ptr<AsyncOperation> op, bool& done) {
    co_await op;
    done = true;
}
Routine AtEnd(std::vector<std::string>& log) {
    co_await EndOfFrame();
    log.push_back("end-of-frame");
}

TEST_F(Routines, AsyncOperationAndEndOfFrameWaits) {
    auto* r = Object::Create("a")->AddComponent<Recorder>();
    world->Tick();
    auto op = std::make_shared<AsyncOperation>();
    bool done = false;
    r->StartRoutine(WaitOp(op, done));
    world->Tick();
    EXPECT_FALSE(done);
    op->Complete();
    world->Tick();
    EXPECT_TRUE(done);

    std::vector<std::string> log;
    int renders = world->onRender.Add([&] { log.push_back("render"); });
    r->onUpdate = [&](Recorder* self) {
        // Update runs before the render event, so the log is still empty and the routine starts in
        // this frame. Its wait must end in the same frame, yet after "render".
        if (log.empty()) self->StartRoutine(AtEnd(log));
    };
    world->Tick();
    EXPECT_EQ(log, (std::vector<std::string>{"render", "end-of-frame"}));
    // The callback refers to the local log, which goes away when the test returns, while the world
    // lives on in the fixture.
    world->onRender.Remove(renders);
}

}  // namespace
