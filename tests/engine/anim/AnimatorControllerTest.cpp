/*
 * Checks how animator controllers are read from JSON, both from the test assets and from texts
 * written here. The fixture points the assets root at the test folder before a test starts, so
 * paths such as "Anim/View" resolve there. Good files are checked through the lists and indices of
 * the loaded controller; bad ones must give no controller at all and a logged message with the
 * file and the place. No frame is run: playing is tested with the Animator.
 */
#include <gtest/gtest.h>

#include "AnimTestSupport.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

using AnimatorControllerTest = animtest::AnimWorld;

TEST_F(AnimatorControllerTest, LoadsByResourcePathWithSharedPropertiesAndDefaults) {
    auto c = Resources::Load<AnimatorController>("Anim/View");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->resourcePath, "Anim/View");
    EXPECT_EQ(c->updateMode, AnimatorController::UpdateMode::Unscaled);
    ASSERT_EQ(c->states.size(), 3u);
    // defaultState is an index into states, so the name is looked up through it.
    EXPECT_EQ(c->states[static_cast<size_t>(c->defaultState)].name, "Hidden");
    EXPECT_EQ(c->properties, (std::vector<std::string>{"Panel:Transform.localScale", "Panel:Object.active"}))
        << "a property animated by several clips is listed once";
    // The minimum keeps normalised time, which is time over length, finite for a pose.
    EXPECT_FLOAT_EQ(c->ClipLength(0), AnimatorController::kMinClipLength)
        << "a pose of one key is never 0 long";
    EXPECT_FLOAT_EQ(c->ClipLength(1), 0.25f);
    // [time, value] keys are straight lines.
    const AnimationCurve& scale = c->clips[1].curves[0].curves[0];
    // The scale goes from 0 to 1 in 0.25 s, so a straight line gives 0.1 / 0.25 = 0.4. A smooth
    // ease between the same keys would give about 0.35, well outside the tolerance.
    EXPECT_NEAR(scale.Evaluate(0.1f), 0.4f, 1e-5f);

    auto m = Resources::Load<AnimatorController>("Anim/Machine");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->updateMode, AnimatorController::UpdateMode::Scaled);
    // Parameters and clips are picked by position here, so reordering them in the Machine asset
    // breaks these checks even if its behaviour stays the same.
    EXPECT_EQ(m->parameters[1].type, AnimatorController::ParameterType::Int);
    EXPECT_TRUE(m->ClipLoops(0));
    EXPECT_FALSE(m->ClipLoops(1));

    // Capturing starts only now, so the message must come from the load that fails.
    LogCapture log;
    EXPECT_EQ(Resources::Load<AnimatorController>("Anim/Missing"), nullptr);
    EXPECT_TRUE(log.Contains("Anim/Missing"));
}

// The expected texts also fix how a place is written: by index while an entry's own name is in
// question, as in states[1].name, and by name further inside, as in states.A.transitions[0].to. A
// new case should hold a single mistake, or a message about another one may come first.
TEST_F(AnimatorControllerTest, BadControllersLoadNothingAndNameTheFileAndPlace) {
    struct Case {
        const char* text;
        // A fragment is enough, as it is searched for in the log; the file name is checked apart
        // from it.
        const char* expected;
    } cases[] = {
        {R"({"states":[{"name":"A"}],"colour":1})", "controller.colour: unknown key"},
        {R"({"states":[]})", "states: a controller needs at least one state"},
        {R"({"updateMode":"fast","states":[{"name":"A"}]})",
         "updateMode: expected \"scaled\" or \"unscaled\""},
        {R"({"states":[{"name":"A"},{"name":"A"}]})", "states[1].name: \"A\" twice"},
        {R"({"states":[{"name":"A","clip":"none"}]})", "states[0].clip: no clip \"none\""},
        {R"({"states":[{"name":"A","transitions":[{"to":"B","exitTime":1}]}]})",
         "states.A.transitions[0].to: no state \"B\""},
        {R"({"states":[{"name":"A","transitions":[{"to":"A"}]}]})", "needs conditions or an exit time"},
        {R"({"parameters":[{"name":"p","type":"float"}],"states":[{"name":"A","transitions":[
            {"to":"A","conditions":[{"parameter":"p","mode":"equals","value":1}]}]}]})",
         "\"equals\" does not apply to parameter \"p\""},
        {R"({"parameters":[{"name":"n","type":"int"}],"states":[{"name":"A"}],"anyState":[
            {"to":"A","conditions":[{"parameter":"n","mode":"greater"}]}]})",
         "anyState[0].conditions[0].value: missing"},
        {R"({"states":[{"name":"A"}],"anyState":[{"to":"A","conditions":[{"parameter":"q"}]}]})",
         "no parameter \"q\""},
        {R"({"parameters":[{"name":"b","type":"bool","default":1}],"states":[{"name":"A"}]})",
         "parameters[0].default: does not fit a bool parameter"},
        {R"({"parameters":[{"name":"b","type":"vector"}],"states":[{"name":"A"}]})", "parameters[0].type"},
        {R"({"clips":[{"name":"c","curves":[{"property":"Panel:Transform","keys":[[0,1]]}]}],"states":[{"name":"A"}]})",
         "expected \"path:Type.field\""},
        {R"({"clips":[{"name":"c","curves":[{"property":"Transform.position","keys":[[0,1]]}]}],"states":[{"name":"A"}]})",
         "a Transform animates localPosition, localRotation or localScale"},
        {R"({"clips":[{"name":"c","curves":[{"property":"X:T.color.q","keys":[[0,1]]}]}],"states":[{"name":"A"}]})",
         "unknown component \"q\""},
        {R"({"clips":[{"name":"c","curves":[{"property":"X:T.f","keys":[[1,1],[0,0]]}]}],"states":[{"name":"A"}]})",
         "clips.c.curves[0].keys[1]: keys must be in time order"},
        {R"({"clips":[{"name":"c","curves":[{"property":"X:T.f","keys":[[0,1]],"components":[[[0,1]]]}]}],
            "states":[{"name":"A"}]})",
         "give \"keys\" or \"components\""},
        {R"({"clips":[{"name":"c","events":[{"time":1}]}],"states":[{"name":"A"}]})",
         "clips.c.events[0].name: missing"},
        {R"({"states":[{"name":"A","speed":-1}]})", "states[0].speed: must not be negative"},
        {R"({"states":[{"name":"A","cycleOffset":"p"}]})", "states[0].cycleOffset: no parameter \"p\""},
        {R"({"parameters":[{"name":"n","type":"int"}],"states":[{"name":"A","cycleOffset":"n"}]})",
         "states[0].cycleOffset: \"n\" is not a float parameter"},
        {R"({"states":[{"name":"A"}],"defaultState":"B"})", "defaultState: no state \"B\""},
        {R"({"states": [)", "parse error"},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case, so that a message left by an earlier text cannot satisfy
        // a later one.
        LogCapture log;
        // "bad.json" is only the name to show in messages; the JSON itself is passed as text. A
        // failed check does not stop the loop, so one run reports all the cases that went wrong.
        EXPECT_EQ(AnimatorController::FromJson(c.text, "bad.json"), nullptr) << c.text;
        EXPECT_TRUE(log.Contains(c.expected)) << c.text;
        EXPECT_TRUE(log.Contains("bad.json")) << c.text;
    }
}

}  // namespace
