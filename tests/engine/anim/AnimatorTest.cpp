/*
 * Plays controllers in a small world and reads the results from the animated objects. A test makes
 * an Animator, sets parameters, runs frames of 1/16 s and compares fields, state names and events
 * with values worked out by hand. Two rules explain the frame counts. The world's first frame
 * brings no time, so n frames from the start are n - 1 steps. An update picks its transition first
 * and advances afterwards, so a new state has already moved in the frame that enters it, while an
 * exit time reached in one frame takes effect in the next.
 */
#include <gtest/gtest.h>

#include "AnimTestSupport.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

using namespace engine;
using animtest::AnimTarget;
using animtest::EventLog;

namespace {

class AnimatorTest : public animtest::AnimWorld {
protected:
    // Works for animators that came from Make, whose scene always has a Target child; the lookups
    // are not checked for null. PanelOf relies on the Panel child in the same way.
    AnimTarget* TargetOf(Animator* a) {
        return a->gameObject()->transform().Find("Target")->gameObject()->GetComponent<AnimTarget>();
    }
    Object* PanelOf(Animator* a) { return a->gameObject()->transform().Find("Panel")->gameObject(); }
};

TEST_F(AnimatorTest, ParametersDriveTransitionsAndClipsWriteComponentFields) {
    Animator* a = Make("Anim/Machine");
    ASSERT_NE(a, nullptr);
    AnimTarget* t = TargetOf(a);
    // The frame without time still writes the pose at time 0, which turns alpha from its initial
    // -1 into 0.
    Frames(1);
    EXPECT_EQ(a->GetCurrentStateName(), "Idle");
    EXPECT_FLOAT_EQ(t->alpha, 0.0f);

    a->SetBool("Run", true);
    Frames(1);
    EXPECT_EQ(a->GetCurrentStateName(), "Idle") << "one condition of two holds";
    EXPECT_FLOAT_EQ(t->alpha, kFrame);

    a->SetInteger("Mode", 2);
    Frames(1);
    ASSERT_EQ(a->GetCurrentStateName(), "Pulse");
    // One frame at double speed is 0.125 s, a quarter of Pulse's 0.5 s. Alpha runs from 1 down to
    // 0.5 in that time, so it stands at 1 - 0.25 * 0.5 = 0.875.
    EXPECT_FLOAT_EQ(a->GetCurrentNormalizedTime(), 0.25f) << "entered and advanced at twice the speed";
    EXPECT_NEAR(t->alpha, 0.875f, 1e-5f);
    EXPECT_NEAR(t->tint.g, 0.25f, 1e-5f);
    EXPECT_FLOAT_EQ(t->tint.r, 1.0f);
    EXPECT_FLOAT_EQ(t->tint.b, 0.0f);

    // Four frames in Pulse altogether: 4 * 0.25 = 1, the end of the clip.
    Frames(3);
    EXPECT_FLOAT_EQ(a->GetCurrentNormalizedTime(), 1.0f);
    EXPECT_NEAR(t->alpha, 0.5f, 1e-5f);
    EXPECT_EQ(t->count, 10) << "an integer field takes the rounded value";
    EXPECT_TRUE(t->flag) << "a boolean field is on from 0.5";
    EXPECT_NEAR(t->tint.g, 1.0f, 1e-5f);
    EXPECT_EQ(t->label, "x");

    Frames(2);
    EXPECT_EQ(a->GetCurrentStateName(), "Pulse") << "the exit time passed, but Run is still set";
    EXPECT_NEAR(t->alpha, 0.5f, 1e-5f) << "a clip played once holds its end";

    a->SetBool("Run", false);
    Frames(1);
    EXPECT_EQ(a->GetCurrentStateName(), "Idle");
    // Idle is entered without a blend and from its beginning, so alpha shows exactly one step.
    EXPECT_FLOAT_EQ(t->alpha, kFrame);
    EXPECT_NEAR(t->tint.g, 1.0f, 1e-5f) << "a property the new state does not animate keeps its value";

    // A cross-fade over 0.5 s blends what both states animate.
    a->SetFloat("Level", 0.75f);
    Frames(1);
    EXPECT_TRUE(a->IsInTransition());
    EXPECT_EQ(a->GetCurrentStateName(), "Idle");
    EXPECT_EQ(a->GetNextStateName(), "Fade");
    // Idle is two steps in, so its alpha is 0.125, and the fade's weight is 0.0625 / 0.5 = 0.125.
    // Fade holds alpha at 1, which gives 0.125 + 0.875 * 0.125 = 0.234.
    float idleAlpha = 2 * kFrame, w = kFrame / 0.5f;
    EXPECT_NEAR(t->alpha, idleAlpha + (1 - idleAlpha) * w, 1e-5f);
    // With nothing to blend against, the value is taken whole and not scaled by the weight.
    EXPECT_NEAR(t->tint.a, 1 - kFrame, 1e-5f) << "only the new state animates tint.a";
    EXPECT_NEAR(t->tint.g, 1.0f, 1e-5f) << "one component animated, the others kept";
    // With the frame above this makes 8 * 1/16 = 0.5 s, the whole fade. Until then the old state
    // stays the current one and Fade is only the next. Fade's own time ran on during the blend, so
    // tint.a has fallen to 1 - 8/16.
    Frames(7);
    EXPECT_FALSE(a->IsInTransition());
    EXPECT_EQ(a->GetCurrentStateName(), "Fade");
    EXPECT_NEAR(t->alpha, 1.0f, 1e-5f);
    EXPECT_NEAR(t->tint.a, 0.5f, 1e-5f);
}

// Number and flag fields are written straight to the component; a component that is replaced
// must be found again, never written through what was left of the old one.
TEST_F(AnimatorTest, FieldsWrittenInPlaceFollowTheComponentThatHoldsThemNow) {
    Animator* a = Make("Anim/Machine");
    ASSERT_NE(a, nullptr);
    // count climbs to 16 in one second, so it goes up by exactly 1 a frame and shows the number of
    // steps taken. The flag turns on at 0.5, which is step 8.
    auto ramp = AnimatorController::FromJson(R"({"clips":[{"name":"ramp","loop":true,"length":1,"curves":[
        {"property":"Target:AnimTarget.alpha","keys":[[0,0],[1,1]]},
        {"property":"Target:AnimTarget.count","keys":[[0,0],[1,16]]},
        {"property":"Target:AnimTarget.flag","keys":[[0,0],[1,1]]}]}],
        "states":[{"name":"Ramp","clip":"ramp"}]})",
                                             "ramp");
    ASSERT_NE(ramp, nullptr);
    a->SetController(ramp);
    Frames(10);  // 9 steps: the first frame has none
    const AnimTarget* t = TargetOf(a);
    EXPECT_NEAR(t->alpha, 9 * kFrame, 1e-5f);
    EXPECT_EQ(t->count, 9);
    EXPECT_TRUE(t->flag);

    Object* holder = a->gameObject()->transform().Find("Target")->gameObject();
    Object::Destroy(holder->GetComponent<AnimTarget>());
    // From here on t points at a destroyed component and must not be read; the checks below go
    // through fresh.
    Frames(1);  // gone at the end of this frame
    AnimTarget* fresh = holder->AddComponent<AnimTarget>();
    Frames(3);
    // The clip went on while the component was being swapped: 9 steps before, 1 for the removal
    // and 3 after make 13. fresh began with alpha -1, count -1 and the flag off, so these values
    // can only have been written by the animator.
    EXPECT_NEAR(fresh->alpha, 13 * kFrame, 1e-5f);
    EXPECT_EQ(fresh->count, 13);
    EXPECT_TRUE(fresh->flag);
}

TEST_F(AnimatorTest, TriggersAreConsumedOnlyByTheTransitionThatUsesThem) {
    Animator* a = Make("Anim/Machine");
    Frames(1);
    a->SetTrigger("Kick");
    // GetBool also reads triggers, and shows whether one is still waiting.
    EXPECT_TRUE(a->GetBool("Kick"));
    Frames(1);
    EXPECT_EQ(a->GetCurrentStateName(), "Pulse");
    EXPECT_FALSE(a->GetBool("Kick")) << "taken, so reset";

    a->SetTrigger("Kick");
    // Pulse is at 0.25 after its first frame, so three more bring it to 1. Its exit is taken in
    // the frame after that.
    Frames(3);
    EXPECT_EQ(a->GetCurrentStateName(), "Pulse");
    EXPECT_TRUE(a->GetBool("Kick")) << "no transition to the playing state: the trigger waits";
    Frames(1);
    EXPECT_EQ(a->GetCurrentStateName(), "Idle") << "end of Pulse, Run clear";
    EXPECT_TRUE(a->GetBool("Kick"));
    Frames(1);
    EXPECT_EQ(a->GetCurrentStateName(), "Pulse") << "the waiting trigger fires from Idle";
    EXPECT_FALSE(a->GetBool("Kick"));

    // Three frames finish Pulse and the fourth leaves it.
    Frames(4);
    ASSERT_EQ(a->GetCurrentStateName(), "Idle");
    a->SetTrigger("Kick");
    // Set and reset between two frames, the trigger is never seen by an update.
    a->ResetTrigger("Kick");
    Frames(1);
    EXPECT_EQ(a->GetCurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, OnceClipEndsOnceAndLoopsEndEveryRound) {
    Animator* view = Make("Anim/View", "View");
    Animator* loop = Make("Anim/Machine", "Loop");
    Object* panel = PanelOf(view);
    EventLog viewLog, loopLog;
    viewLog.Attach(view);
    loopLog.Attach(loop);
    Frames(1);
    // The animator sits on the root, not on the panel, so it goes on running while it switches the
    // panel off and can switch it on again.
    EXPECT_FALSE(panel->activeSelf()) << "the active flag is animated";
    EXPECT_EQ(panel->transform().localScale(), (Vec3{0, 0, 0}));

    view->SetTrigger("Show");
    Frames(1);
    EXPECT_TRUE(panel->activeSelf());
    // Showing lasts 0.25 s, which is four frames, so the scale grows by 0.25 in each.
    EXPECT_NEAR(panel->transform().localScale().x, 0.25f, 1e-5f);
    EXPECT_TRUE(viewLog.seen.empty());
    Frames(3);
    EXPECT_NEAR(panel->transform().localScale().y, 1.0f, 1e-5f);
    // The order counts too: the clip's own event comes before the report that the clip has ended.
    EXPECT_EQ(viewLog.seen, (std::vector<std::string>{"OnEndPlayingAnimShow", "end:Showing"}));
    Frames(10);
    EXPECT_EQ(viewLog.Count("end:Showing"), 1);
    EXPECT_EQ(viewLog.Count("OnEndPlayingAnimShow"), 1);
    EXPECT_NEAR(panel->transform().localScale().z, 1.0f, 1e-5f);

    view->SetTrigger("Hide");
    Frames(4);
    EXPECT_EQ(viewLog.Count("end:Hiding"), 1);
    // The end of the clip is reported in the frame that reaches it; the state changes one frame
    // later.
    EXPECT_EQ(view->GetCurrentStateName(), "Hiding");
    Frames(1);
    EXPECT_EQ(view->GetCurrentStateName(), "Hidden") << "exit time 1 reached";
    EXPECT_FALSE(panel->activeSelf());

    // Idle loops every second: 19 frames are 1.1875 s, then 2.5 s.
    EXPECT_EQ(loopLog.Count("end:Idle"), 1);
    EXPECT_EQ(loopLog.Count("half"), 1);
    // 40 frames by now, so 39 steps plus the 19 counted frames' start would mislead: the clock
    // stands at 2.5 s, with the middle passed at 0.5, 1.5 and 2.5 and the end at 1 and 2. An event
    // lying exactly on the reached time is included.
    Frames(21);
    EXPECT_EQ(loopLog.Count("end:Idle"), 2);
    EXPECT_EQ(loopLog.Count("half"), 3);
    EXPECT_NEAR(TargetOf(loop)->alpha, 0.5f, 1e-5f) << "a loop starts over";
}

TEST_F(AnimatorTest, UnscaledControllersRunWhileTheGameIsPausedAndScaledOnesStop) {
    Animator* view = Make("Anim/View", "View");
    Animator* game = Make("Anim/Machine", "Game");
    Frames(1);
    Time::SetTimeScale(0);
    view->SetTrigger("Show");
    Frames(2);
    // Two unscaled frames are 0.125 s of a clip lasting 0.25 s.
    EXPECT_FLOAT_EQ(view->GetCurrentNormalizedTime(), 0.5f);
    EXPECT_NEAR(PanelOf(view)->transform().localScale().x, 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(game->GetCurrentNormalizedTime(), 0.0f);
    // Needed before the scaled animator can move again in the checks below.
    Time::SetTimeScale(1);
    game->speed = 2;
    Frames(1);
    EXPECT_FLOAT_EQ(game->GetCurrentNormalizedTime(), 2 * kFrame) << "animator speed scales its time";
    game->speed = -1;
    Frames(1);
    EXPECT_FLOAT_EQ(game->GetCurrentNormalizedTime(), 2 * kFrame) << "a negative speed stands still";
}

TEST_F(AnimatorTest, ReenablingRestartsAndBadParameterUseIsWarnedOnce) {
    Animator* a = Make("Anim/Machine");
    Frames(1);
    a->SetBool("Run", true);
    a->SetInteger("Mode", 2);
    Frames(1);
    ASSERT_EQ(a->GetCurrentStateName(), "Pulse");
    a->SetEnabled(false);
    // No frame runs between this and the checks, so enabling must itself go back to the default
    // state and the default parameter values.
    a->SetEnabled(true);
    EXPECT_EQ(a->GetCurrentStateName(), "Idle");
    EXPECT_FALSE(a->GetBool("Run"));
    EXPECT_EQ(a->GetInteger("Mode"), 0);

    LogCapture log;
    a->SetFloat("Nope", 1);
    a->SetFloat("Nope", 2);
    a->SetInteger("Run", 1);
    EXPECT_FALSE(a->GetBool("Run")) << "a type mismatch changes nothing";
    // Three wrong calls but two warnings: the second use of "Nope" stays silent. The count has to
    // be read before the animator without a controller adds its own message.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
    EXPECT_TRUE(log.Contains("SetFloat(\"Nope\"): no such parameter"));
    EXPECT_TRUE(log.Contains("SetInteger(\"Run\"): the parameter has another type"));

    Animator* bare = Object::Create("bare")->AddComponent<Animator>();
    bare->SetTrigger("Show");
    Frames(1);
    EXPECT_TRUE(log.Contains("no controller"));
    EXPECT_EQ(bare->GetCurrentStateName(), "");
}

TEST_F(AnimatorTest, PropertiesThatCannotBeWrittenAreLoggedOnceAndTheRestStillPlay) {
    auto c = AnimatorController::FromJson(R"({"clips":[{"name":"c","loop":true,"length":1,"curves":[
        {"property":"Target:AnimTarget.alpha","keys":[[0,0],[1,1]]},
        {"property":"Target:AnimTarget.label","keys":[[0,0]]},
        {"property":"Target:AnimTarget.nope","keys":[[0,0]]},
        {"property":"Target:AnimTarget.alpha.x","keys":[[0,0]]},
        {"property":"Target:AnimTarget.tint","components":[[[0,0]],[[0,0]]]},
        {"property":"Target:Rigidbody.mass","keys":[[0,0]]},
        {"property":"Missing:Transform.localScale","keys":[[0,0]]}]}],
        "states":[{"name":"A","clip":"c"}]})",
                                          "props.json");
    // The controller loads even though six of its seven curves cannot be written: field and object
    // names are only matched once it plays on an object.
    ASSERT_NE(c, nullptr);
    // Make refers to its controller by asset path, so a controller built from text has to be added
    // under a path first.
    Resources::Add("Anim/Props", c);
    LogCapture log;
    Animator* a = Make("Anim/Props");
    Frames(5);
    EXPECT_NEAR(TargetOf(a)->alpha, 4 * kFrame, 1e-5f);
    EXPECT_EQ(TargetOf(a)->label, "x");
    // Five frames have run and there are six bad properties, so none of them was reported a second
    // time.
    EXPECT_EQ(log.Count(LogLevel::Error), 6u);
    for (const char* fragment : {"\"Target:AnimTarget.label\": field \"label\" cannot be animated",
                                 "\"Target:AnimTarget.nope\": AnimTarget has no field \"nope\"",
                                 "\"Target:AnimTarget.alpha.x\": field \"alpha\" has no such component",
                                 "gives 2 curves for 4 components", "no Rigidbody on the object",
                                 "\"Missing:Transform.localScale\": no object \"Missing\""})
        EXPECT_TRUE(log.Contains(fragment)) << fragment;
}

TEST_F(AnimatorTest, ExitTimeOfALoopCountsOnlyWhereALoopPassesIt) {
    auto c = AnimatorController::FromJson(R"({"parameters":[{"name":"Go","type":"bool"}],
        "clips":[{"name":"spin","loop":true,"length":1}],
        "states":[{"name":"A","clip":"spin","transitions":[
            {"to":"B","exitTime":0.5,"conditions":[{"parameter":"Go"}]}]},{"name":"B"}]})",
                                          "loop.json");
    ASSERT_NE(c, nullptr);
    Resources::Add("Anim/LoopExit", c);
    Animator* a = Make("Anim/LoopExit");
    Frames(13);  // 0.75 of the first loop: its point 0.5 went by with Go clear
    a->SetBool("Go", true);
    // Go is set now, but the time only moves from 0.75 to 0.8125 and passes no exit point. A plain
    // test for "0.5 or later" would leave A here.
    Frames(1);
    EXPECT_EQ(a->GetCurrentStateName(), "A");
    Frames(11);  // 1.5 reached in this update
    EXPECT_EQ(a->GetCurrentStateName(), "A");
    Frames(1);
    EXPECT_EQ(a->GetCurrentStateName(), "B");
}

TEST_F(AnimatorTest, ACycleOffsetShiftsThePoseButNotTheStateTime) {
    auto c = AnimatorController::FromJson(R"({"parameters":[{"name":"Offset","type":"float"}],
        "clips":[{"name":"ramp","loop":true,"length":2,"curves":[
            {"property":"Target:AnimTarget.alpha","keys":[[0,0],[2,1]]}]}],
        "states":[{"name":"Loop","clip":"ramp","cycleOffset":"Offset"}]})",
                                          "cycle.json");
    ASSERT_NE(c, nullptr);
    Resources::Add("Anim/Cycle", c);
    struct Case {
        float offset;
        float alpha;  // after one frame of 1/16 s into a 2 s clip
    } cases[] = {
        {0, kFrame / 2},
        {0.25f, 0.25f + kFrame / 2},
        {0.96875f, 0.96875f + kFrame / 2 - 1},  // past the end: a loop wraps
        {-0.25f, 0.75f + kFrame / 2},           // negative offsets wrap back
        {2, kFrame / 2},                        // whole cycles change nothing
    };
    // Without it the first animator would get a frame of no time, and its expected values, which
    // include one step, would be wrong.
    Frames(1);  // the world's first frame has no time
    for (const Case& k : cases) {
        // The names differ because Make finds its animator by the root's name, and the roots of
        // earlier cases are still in the world.
        Animator* a = Make("Anim/Cycle", "Cycle" + std::to_string(k.offset));
        // Set before the animator's first frame, so that the first pose already includes the
        // offset.
        a->SetFloat("Offset", k.offset);
        Frames(1);
        // One step is 1/32 of the 2 s clip. With offset 0.96875, or 31/32, the sum is exactly 1
        // and wraps to 0; with -0.25 it is -0.21875 and wraps to 0.78125.
        EXPECT_NEAR(TargetOf(a)->alpha, k.alpha, 1e-5f) << k.offset;
        // The state's own time leaves the offset out, so exit times do not depend on it.
        EXPECT_FLOAT_EQ(a->GetCurrentNormalizedTime(), kFrame / 2) << k.offset;
        a->gameObject()->SetActive(false);
    }
    // A clip that plays once holds its ends, however far the offset pushes it.
    auto once = AnimatorController::FromJson(
        R"({"parameters":[{"name":"Offset","type":"float"}],
            "clips":[{"name":"once","length":2,"curves":[{"property":"Target:AnimTarget.alpha","keys":[[0,0],[2,1]]}]}],
            "states":[{"name":"Once","clip":"once","cycleOffset":"Offset"}]})",
        "once.json");
    ASSERT_NE(once, nullptr);
    Resources::Add("Anim/Once", once);
    for (float offset : {3.0f, -3.0f}) {
        Animator* a = Make("Anim/Once", "Once" + std::to_string(offset));
        a->SetFloat("Offset", offset);
        Frames(1);
        // One step in, the offsets give about 3.03 and -2.97 cycles. They are held at the ends, 1
        // and 0, where a loop would have wrapped to 0.03 for both.
        EXPECT_FLOAT_EQ(TargetOf(a)->alpha, offset > 0 ? 1.0f : 0.0f) << offset;
        a->gameObject()->SetActive(false);
    }
}

}  // namespace
