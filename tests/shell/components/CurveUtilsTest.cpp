// Curve slopes against the curves' own evaluation, and the smooth step.
#include <gtest/gtest.h>

#include "shell/components/CurveUtils.h"

namespace {

using engine::AnimationCurve;
using engine::Keyframe;

TEST(CurveUtilsTest, SlopeMatchesTheCurveItEvaluates) {
    // Hermite segments with tangents: the slope in the segment parameter is the curve's
    // slope in time times the segment's length.
    AnimationCurve c({{0, 0, 0, 2}, {2, 1, -1, 0.5f}, {3, -1, 3, 0}});
    struct Case {
        float time;
        float t0, t1;  // the segment holding it
    };
    for (const Case& k :
         {Case{0.3f, 0, 2}, Case{1.0f, 0, 2}, Case{1.7f, 0, 2}, Case{2.4f, 2, 3}, Case{2.9f, 2, 3}}) {
        const float h = 1e-3f;
        const float numeric = (c.Evaluate(k.time + h) - c.Evaluate(k.time - h)) / (2 * h) * (k.t1 - k.t0);
        EXPECT_NEAR(CurveUtils::Derivative(&c, k.time), numeric, 2e-2f) << "at " << k.time;
    }
}

TEST(CurveUtilsTest, NoSlopeWithoutASegmentAroundTheTime) {
    AnimationCurve one({{0.5f, 3, 1, 1}});
    AnimationCurve two({{0, 0, 1, 1}, {1, 1, 1, 1}});
    EXPECT_EQ(CurveUtils::Derivative(nullptr, 0.5f), 0);
    EXPECT_EQ(CurveUtils::Derivative(&one, 0.5f), 0);
    EXPECT_EQ(CurveUtils::Derivative(&two, -0.1f), 0);
    EXPECT_EQ(CurveUtils::Derivative(&two, 1.1f), 0);
    // A straight line from (0, 0) to (1, 1) climbs 1 per segment parameter everywhere.
    EXPECT_NEAR(CurveUtils::Derivative(&two, 0.0f), 1, 1e-6);
    EXPECT_NEAR(CurveUtils::Derivative(&two, 0.5f), 1, 1e-6);
    EXPECT_NEAR(CurveUtils::Derivative(&two, 1.0f), 1, 1e-6);
}

TEST(CurveUtilsTest, SmoothStep) {
    EXPECT_EQ(CurveUtils::SmoothStep(0), 0);
    EXPECT_EQ(CurveUtils::SmoothStep(0.5f), 0.5f);
    EXPECT_EQ(CurveUtils::SmoothStep(1), 1);
    EXPECT_FLOAT_EQ(CurveUtils::SmoothStep(0.25f), 0.15625f);
}

}  // namespace
