/*
 * Checks vectors, rotations, matrices, scalar helpers, number parsing, curves and random ranges
 * against results worked out by hand. The expected values fix the conventions: a left-handed world
 * with +Z forward, angles in degrees, and clip depth from -1 to 1. The tests do not build on each
 * other, but the locale is process-wide, so the test that changes it sets it back at its end.
 */
#include <gtest/gtest.h>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Math.h"
#include "engine/core/Numbers.h"
#include "engine/core/Random.h"

using namespace engine;

namespace {

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(MathTest, EulerAppliesZThenXThenYInALeftHandedWorld) {
    // Yaw 90 turns forward (+Z) to the right (+X); pitch 90 turns forward down (-Y).
    ExpectNear(Quat::Euler(0, 90, 0) * Vec3::Forward(), Vec3::Right());
    // A positive pitch looks down, not up.
    ExpectNear(Quat::Euler(90, 0, 0) * Vec3::Forward(), Vec3::Down());
    // Z first, then X: roll 90 moves +X to +Y, pitch 90 then moves +Y to +Z.
    ExpectNear(Quat::Euler(90, 0, 90) * Vec3::Right(), Vec3::Forward());
    // Compares rotations rather than angles, since different triples can describe the same
    // rotation: a pitch of 350 may come back as -10.
    for (Vec3 e : {Vec3{10, 20, 30}, Vec3{350, 5, 170}, Vec3{45, 300, 0}}) {
        Vec3 back = Quat::Euler(e).EulerAngles();
        EXPECT_LT(Quat::Angle(Quat::Euler(back), Quat::Euler(e)), 0.01f);
    }
}

TEST(MathTest, LookRotationAndSignedAngle) {
    Quat q = Quat::LookRotation({1, 0, 0});
    ExpectNear(q * Vec3::Forward(), {1, 0, 0});
    ExpectNear(q * Vec3::Up(), {0, 1, 0});
    EXPECT_NEAR(Vec3::SignedAngle(Vec3::Forward(), Vec3::Right(), Vec3::Up()), 90, 1e-3);
    EXPECT_NEAR(Vec3::SignedAngle(Vec3::Forward(), Vec3::Left(), Vec3::Up()), -90, 1e-3);
    Quat half = Quat::Slerp(Quat::Identity(), Quat::Euler(0, 90, 0), 0.5f);
    EXPECT_NEAR(half.EulerAngles().y, 45, 1e-3);
}

TEST(MathTest, ScalarHelpers) {
    // Repeat wraps below zero as well: -1 + 3 = 2. PingPong climbs to 3 and turns back, so 4 gives
    // 2.
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1.0f, 3.0f), 2.0f);
    EXPECT_FLOAT_EQ(Mathf::PingPong(4.0f, 3.0f), 2.0f);
    // An empty range has no slope to divide by and gives 0. The next two lines show that
    // InverseLerp and Lerp clamp instead of running past their ends.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 2, 5), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(0, 10, 15), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 2), 10.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3.0f);
    // Takes the short way through 0: +20, not -340.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20.0f);
    float vel = 0, x = 0;
    // vel carries the speed from one call to the next, so it has to be reset together with x
    // before the second run. 200 steps of 0.02 s are 4 s, long against the 0.3 s smoothing time.
    for (int i = 0; i < 200; i++) x = Mathf::SmoothDamp(x, 10, vel, 0.3f, 1e9f, 0.02f);
    EXPECT_NEAR(x, 10, 1e-3);
    x = 0;
    vel = 0;
    // Assigns and checks in one expression, so overshoot at any step fails, not just at the last.
    for (int i = 0; i < 200; i++) EXPECT_LE(x = Mathf::SmoothDamp(x, 10, vel, 0.3f, 1e9f, 0.02f), 10.0f);
}

TEST(MathTest, RoundingRulesAreNamed) {
    // The halves tell the rules apart: 2.5 gives 2, 3 and 2, and -2.5 shows that "away" goes down
    // below zero. 2.4 is no half, so all three agree.
    struct Case {
        double v, even, away, trunc;
    } cases[] = {{0.5, 0, 1, 0}, {1.5, 2, 2, 1}, {2.5, 2, 3, 2}, {-2.5, -2, -3, -2}, {2.4, 2, 2, 2}};
    for (auto c : cases) {
        EXPECT_EQ(Mathf::RoundHalfEven(c.v), c.even) << c.v;
        EXPECT_EQ(Mathf::RoundHalfAwayFromZero(c.v), c.away) << c.v;
        EXPECT_EQ(Mathf::Truncate(c.v), c.trunc) << c.v;
    }
}

TEST(MathTest, NumbersAreLocaleFree) {
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");  // a comma locale, when installed
    EXPECT_EQ(Numbers::ParseFloat("1.5"), 1.5f);
    EXPECT_EQ(Numbers::ParseFloat("1,5"), std::nullopt);
    EXPECT_EQ(Numbers::ParseInt(" 42 "), 42);
    EXPECT_EQ(Numbers::ParseInt("+7"), 7);
    EXPECT_EQ(Numbers::ParseInt("4x"), std::nullopt);
    // Too large for a 32-bit int: refused rather than wrapped or clamped.
    EXPECT_EQ(Numbers::ParseInt("99999999999"), std::nullopt);
    EXPECT_EQ(Numbers::Format(0.1), "0.1");
    // The nearest double lies just below 2.675, so rounding its exact value would give 2.67.
    EXPECT_EQ(Numbers::FormatFixed(2.675, 2), "2.68");
    // A value that rounds to zero loses its minus sign.
    EXPECT_EQ(Numbers::FormatFixed(-0.001, 2), "0.00");
    EXPECT_EQ(Numbers::FormatPadded(7, 3), "007");
    std::setlocale(LC_NUMERIC, "C");
}

TEST(MathTest, CurvesAndGradients) {
    AnimationCurve lin = AnimationCurve::Linear(0, 0, 2, 10);
    EXPECT_NEAR(lin.Evaluate(1), 5, 1e-4);
    EXPECT_FLOAT_EQ(lin.Evaluate(-1), 0);
    EXPECT_FLOAT_EQ(lin.Evaluate(3), 10);
    AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_LT(ease.Evaluate(0.1f), 0.1f);
    EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, 1e-4);
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(1), 0);
    Gradient g;
    // The keys are listed against time order, the one at 1 first, and Evaluate must still blend
    // between them.
    g.colorKeys = {{Color(1, 0, 0), 1}, {Color(0, 0, 1), 0}};
    g.alphaKeys = {{1, 0}, {0, 1}};
    Color mid = g.Evaluate(0.5f);
    EXPECT_NEAR(mid.r, 0.5f, 1e-5);
    EXPECT_NEAR(mid.b, 0.5f, 1e-5);
    EXPECT_NEAR(mid.a, 0.5f, 1e-5);
}

TEST(MathTest, SeededRandomRangesRepeatAndStayInBounds) {
    Random::InitState(7);
    float a = Random::Range(0.0f, 1.0f);
    Random::InitState(7);
    EXPECT_EQ(Random::Range(0.0f, 1.0f), a);
    for (int i = 0; i < 1000; i++) {
        // The upper bound is left out for ints, so this yields 0, 1 or 2. An empty range gives its
        // bound, as the last check shows.
        int v = Random::Range(0, 3);
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 3);
    }
    EXPECT_EQ(Random::Range(5, 5), 5);
}

TEST(MathTest, PerspectiveMapsTheViewFrustumToGLClipSpace) {
    Mat4 p = Mat4::Perspective(90, 1, 1, 100);
    // Near and far planes land on -1 and 1. With a 90 degree view, the half width at depth 1 is
    // tan 45 = 1, so x = 1 sits on the right edge.
    EXPECT_NEAR(p.MultiplyPoint({0, 0, 1}).z, -1, 1e-5);
    EXPECT_NEAR(p.MultiplyPoint({0, 0, 100}).z, 1, 1e-4);
    EXPECT_NEAR(p.MultiplyPoint({1, 0, 1}).x, 1, 1e-5) << "+X stays right: no mirror";
    Mat4 v = Mat4::View({0, 0, -10}, Quat::Identity());
    ExpectNear(v.MultiplyPoint({0, 0, 0}), {0, 0, 10});
    Mat4 m = Mat4::TRS({1, 2, 3}, Quat::Euler(10, 20, 30), {2, 2, 2});
    Mat4 id = m * m.Inverse();
    // Indexes 0, 5, 10 and 15 are the diagonal, whether the matrix is stored by rows or by
    // columns.
    for (int i = 0; i < 16; i++) EXPECT_NEAR(id.m[i], (i % 5 == 0) ? 1 : 0, 1e-4);
}

}  // namespace
