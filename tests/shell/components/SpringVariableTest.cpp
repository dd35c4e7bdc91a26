// The damped spring value: its step, its limits, its scale, and the refusal of a zero
// scale when a template holding one loads.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "shell/ShellWorldTest.h"
#include "shell/components/SpringVariable.h"

namespace {

// A spring with round numbers for hand calculation: a damper of 0.05 leaves 95 percent of the
// velocity after a step, and the limits of -10 and 10 are far enough out not to disturb the tests
// that start near zero.
SpringVariable Spring(float scale = 1) {
    SpringVariable s;
    s.spring = 100;
    s.damper = 0.05f;
    s.minValue = -10;
    s.maxValue = 10;
    s.scale = scale;
    return s;
}

// With a scale of 2, Init(1) stores 2 as both value and target, and GetValueNoScale divides it
// back to 1. The velocity of 3 set beforehand has to be gone, since Init also brings the spring to
// rest.
TEST(SpringVariableTest, InitStoresScaledValuesAndNoScaleReadsThemBack) {
    SpringVariable s = Spring(2);
    s.velocity = 3;
    s.Init(1);
    EXPECT_FLOAT_EQ(s.GetValue(), 2);
    EXPECT_FLOAT_EQ(s.GetValueNoScale(), 1);
    EXPECT_FLOAT_EQ(s.targetValue, 2);
    EXPECT_FLOAT_EQ(s.velocity, 0);
    s.SetTargetValue(-1.5f);
    EXPECT_FLOAT_EQ(s.targetValue, -3);
    // The two calls add 3 together: one amount is multiplied by the scale of 2, the other is taken
    // as it is.
    s.AddVelocity(1);
    s.AddVelocityNoScale(1);
    EXPECT_FLOAT_EQ(s.velocity, 3);
}

// The order inside a step matters: the pull changes the velocity, the value moves by that new
// velocity, and the damping comes last. Damping first would give 0.0095 after one step instead of
// 0.01. The damping factor does not depend on the time step, so the same time cut into more steps
// is damped more.
TEST(SpringVariableTest, StepPullsTowardTheTargetAndDampsOncePerCall) {
    SpringVariable s = Spring();
    s.Init(0);
    s.SetTargetValue(1);
    s.Update(0.01f);
    // v = 0 + (1 - 0) * 100 * 0.01 = 1; value = 0.01; velocity = 1 * 0.95.
    EXPECT_FLOAT_EQ(s.GetValue(), 0.01f);
    EXPECT_FLOAT_EQ(s.velocity, 0.95f);
    s.Update(0.01f);
    // v = 0.95 + 0.99 * 1 = 1.94; value = 0.01 + 0.0194.
    EXPECT_FLOAT_EQ(s.GetValue(), 0.0294f);
    EXPECT_FLOAT_EQ(s.velocity, 1.94f * 0.95f);

    // Left alone, it settles on the target.
    for (int i = 0; i < 2000; i++) s.Update(0.01f);
    EXPECT_NEAR(s.GetValue(), 1, 1e-4);
    EXPECT_NEAR(s.velocity, 0, 1e-3);
}

TEST(SpringVariableTest, LimitsStopOnlyTheVelocityThatPushesOutward) {
    struct Case {
        const char* what;
        float value, velocity;
        float wantValue, wantVelocity;
    };
    // Target = value, so the spring adds nothing; dt 0.1.
    const Case cases[] = {
        {"past the top moving up stops dead", 9.5f, 10, 10, 0},
        {"past the top moving down keeps its (damped) velocity", 10.5f, -1, 10, -0.95f},
        {"past the bottom moving down stops dead", -9.5f, -10, -10, 0},
        {"past the bottom moving up keeps its velocity", -10.5f, 1, -10, 0.95f},
        {"inside moves freely", 0, 5, 0.5f, 4.75f},
    };
    for (const Case& c : cases) {
        SpringVariable s = Spring();
        // The fields are written directly because Init would reset the velocity that the case
        // needs.
        s.value = s.targetValue = c.value;
        s.velocity = c.velocity;
        s.Update(0.1f);
        EXPECT_FLOAT_EQ(s.GetValue(), c.wantValue) << c.what;
        EXPECT_FLOAT_EQ(s.velocity, c.wantVelocity) << c.what;
    }
}

// A component holding a spring, as the car does.
class SpringHolder : public engine::Component {
    // The JSON in the template test names the component by this string, so both must stay the
    // same.
    DG_COMPONENT("Test.SpringHolder")
public:
    SpringVariable roll;
    template <class V>
    void Fields(V& v) {
        // The name given here is the key in the JSON and the first part of the path roll.scale in
        // the error.
        v("roll", roll);
    }
};
DG_REGISTER_COMPONENT(SpringHolder)

class SpringTemplateTest : public shelltest::WorldTest {};

// The text with a zero scale still parses into a template; the refusal comes when it is
// instantiated, which returns null. The same text with a scale of 2 then works, so the scale is
// what was refused.
TEST_F(SpringTemplateTest, AZeroScaleRefusesTheTemplateNamingTheField) {
    auto make = [](const char* scale) {
        return engine::Template::FromText(
            std::string(R"({"objects": [{"name": "Car", "components": [{"type": "Test.SpringHolder",
                "roll": {"spring": 50, "damper": 0.1, "minValue": -5, "maxValue": 5, "scale": )") +
                scale + "}}]}]}",
            "Cars/Test.json");
    };
    engine::LogCapture log;
    auto bad = make("0");
    ASSERT_TRUE(bad);
    EXPECT_EQ(world->Instantiate(*bad), nullptr);
    EXPECT_TRUE(log.Contains("Cars/Test.json")) << "the error names the file";
    EXPECT_TRUE(log.Contains("roll.scale")) << "and the field";

    auto good = make("2");
    engine::Object* o = world->Instantiate(*good);
    ASSERT_NE(o, nullptr);
    const SpringVariable& s = o->GetComponent<SpringHolder>()->roll;
    EXPECT_EQ(s.spring, 50);
    EXPECT_FLOAT_EQ(s.damper, 0.1f);
    EXPECT_EQ(s.scale, 2);
    // A copy of the live object carries the values.
    engine::Object* copy = world->Instantiate(*o);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponent<SpringHolder>()->roll.maxValue, 5);
    EXPECT_EQ(copy->GetComponent<SpringHolder>()->roll.scale, 2);
}

}  // namespace
