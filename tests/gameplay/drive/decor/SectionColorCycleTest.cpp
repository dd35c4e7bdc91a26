// The section colour cycle: which colour a section shows, and how a change blends.
#include <gtest/gtest.h>

#include <vector>

#include "gameplay/drive/decor/SectionColorCycle.h"

namespace {

using DriveGame::SectionColorCycle;
using engine::Color;

// Drives a colour cycle by hand, with no world or renderer: Begin picks the colour for a starting
// section, then each Update passes the current section and the frame's seconds. The tests read the
// cycle's public fields between calls, so the order of calls within a test matters. Update's
// result tells whether there is a colour to apply.
const Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 0};

void ExpectColor(Color a, Color b, const char* what) {
    EXPECT_NEAR(a.r, b.r, 1e-5f) << what;
    EXPECT_NEAR(a.g, b.g, 1e-5f) << what;
    EXPECT_NEAR(a.b, b.b, 1e-5f) << what;
    EXPECT_NEAR(a.a, b.a, 1e-5f) << what;
}

SectionColorCycle ThreeColours(float transitionTime) {
    SectionColorCycle c;
    c.colors = {kRed, kGreen, kBlue};
    c.colorTransitionTime = transitionTime;
    return c;
}

TEST(SectionColorCycleTest, SectionsPastTheListWrapAndABlendEndsOnItsTarget) {
    // The colour index is the section modulo three, so section 8 shows colour 2, blue, while
    // curMode keeps the unwrapped 8.
    struct Case {
        int section;
        Color shown;
    } cases[] = {{0, kRed}, {2, kBlue}, {3, kRed}, {4, kGreen}, {8, kBlue}};
    for (const Case& k : cases) {
        SectionColorCycle c = ThreeColours(1);
        ASSERT_TRUE(c.Begin(k.section));
        EXPECT_EQ(c.curMode, k.section);
        EXPECT_FALSE(c.isInColorTransition);
        ExpectColor(c.currentColor, k.shown, "at the level's begin");
    }

    // From section 3 (red) to section 4 (green), over 1 s.
    SectionColorCycle c = ThreeColours(1);
    c.Begin(3);
    // The call that first sees section 4 also advances the blend by its own 0.25 s.
    EXPECT_TRUE(c.Update(4, 0.25f));
    EXPECT_EQ(c.curMode, 4);
    EXPECT_TRUE(c.isInColorTransition);
    ExpectColor(c.currentColor, {0.75f, 0.25f, 0, 1}, "a quarter through");
    // 0.25 + 0.75 fills the 1 s; the finishing frame still returns true, so the final colour gets
    // applied.
    EXPECT_TRUE(c.Update(4, 0.75f));
    EXPECT_FALSE(c.isInColorTransition);
    ExpectColor(c.currentColor, kGreen, "at the end");
    EXPECT_FALSE(c.Update(4, 0.1f)) << "nothing to apply once the blend is over";
}

TEST(SectionColorCycleTest, NoTransitionTimeReachesTheTargetInTheFirstFrame) {
    SectionColorCycle c = ThreeColours(0);
    c.Begin(0);
    EXPECT_TRUE(c.Update(1, 0.01f));
    EXPECT_FALSE(c.isInColorTransition);
    ExpectColor(c.currentColor, kGreen, "after one frame");
}

TEST(SectionColorCycleTest, AChangeDuringABlendStartsFromTheColourShown) {
    SectionColorCycle c = ThreeColours(1);
    c.Begin(0);
    c.Update(1, 0.5f);
    const Color half{0.5f, 0.5f, 0, 1};
    ExpectColor(c.currentColor, half, "half way to green");
    // A zero time step retargets without advancing, which exposes the blend's starting state.
    c.Update(2, 0);
    ExpectColor(c.sourceColor, half, "the next blend's start");
    ExpectColor(c.targetColor, kBlue, "the next blend's end");
    EXPECT_FLOAT_EQ(c.colorTransitionTimer, 0);
    ExpectColor(c.currentColor, half, "no jump at the change");
    // Blue's alpha is 0, so alpha blends too: halfway from 1 gives 0.5.
    c.Update(2, 0.5f);
    ExpectColor(c.currentColor, {0.25f, 0.25f, 0.5f, 0.5f}, "half way from there to blue");
}

TEST(SectionColorCycleTest, WithoutColoursTheColourStaysAndNoBlendStarts) {
    SectionColorCycle c;
    c.currentColor = kGreen;
    // An empty list has no length to wrap the section by.
    EXPECT_FALSE(c.Begin(2));
    c.SetMode(3);
    EXPECT_FALSE(c.isInColorTransition);
    EXPECT_FALSE(c.Update(4, 0.5f));
    EXPECT_FALSE(c.isInColorTransition);
    ExpectColor(c.currentColor, kGreen, "kept");
}

}  // namespace
