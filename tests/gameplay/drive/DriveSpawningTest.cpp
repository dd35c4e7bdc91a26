// The driving level's placing: notes, obstacles, hold lines with their ticks and checkpoint
// gates at their track-space positions and road poses, linked notes, the spawning window and
// the section counter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "gameplay/drive/DriveRig.h"
#include "gameplay/drive/lines/Line.h"

namespace {

using drivetest::DriveRig;
using engine::Quat;
using engine::Vec3;

void ExpectNear(Vec3 a, Vec3 b, const std::string& what) {
    EXPECT_NEAR((a - b).Length(), 0, 1e-3) << what << ": (" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                           << b.x << ", " << b.y << ", " << b.z << ")";
}

class DriveSpawningTest : public DriveRig {};

TEST_F(DriveSpawningTest, NotesArePlacedAtTheirLaneAndDistanceOnTheRoad) {
    // The road turns a quarter right at 100: a note past it stands on the turned road.
    MakeLevel(
        Map("500,point,0,0\n"
            "1500,point,2,1\n"
            "2000,obstacle,1,0\n"
            "2500,point,0.5,0\n",
            "Turn,1\nT100,1\n"));
    Start();
    struct Expect {
        const char* kind;
        Vec3 track;
    };
    const Expect expected[] = {
        {"Small", {-3, 0, 50}}, {"Big", {3, 0, 150}}, {"Obstacle", {0, 0, 200}}, {"Small", {-1.5f, 0, 250}}};
    const std::vector<DriveGame::Target*> targets = Targets();
    ASSERT_EQ(targets.size(), 4u);
    const Quat turned = Quat::Euler(0, 90, 0);
    for (size_t i = 0; i < targets.size(); ++i) {
        const std::string what = "note " + std::to_string(i);
        EXPECT_EQ(targets[i]->name().rfind(expected[i].kind, 0), 0u) << what;
        ExpectNear(targets[i]->GetPosition(), expected[i].track, what);
        EXPECT_EQ(targets[i]->GetHitObject(), &level->Note(static_cast<int>(i))) << what;
        EXPECT_FALSE(level->Note(static_cast<int>(i)).IsActive()) << what;
        // Past 100 the road starts at (0, 0, 100) facing +X, its right side toward -Z.
        const Vec3 t = expected[i].track;
        const bool onTurn = t.z > 100;
        const Vec3 world = onTurn ? Vec3(0, 0, 100) + turned * Vec3(t.x, 0, t.z - 100) : t;
        ExpectNear(targets[i]->GetWorldPosition(), world, what);
        EXPECT_LT(Quat::Angle(targets[i]->transform().localRotation(), onTurn ? turned : Quat::Identity()),
                  0.01f)
            << what;
    }
}

TEST_F(DriveSpawningTest, NotesWithin50msAreLinkedBothWays) {
    MakeLevel(Map("0,point,0,0\n30,point,1,0\n60,point,2,0\n"));
    Start();
    const std::vector<DriveGame::Target*> t = Targets();
    ASSERT_EQ(t.size(), 3u);
    auto linked = [](DriveGame::Target* a) {
        std::vector<DriveGame::Target*> out;
        for (const auto& r : a->GetLinkedTargets()) out.push_back(r.Get());
        return out;
    };
    EXPECT_EQ(linked(t[0]), (std::vector<DriveGame::Target*>{t[1]}));
    EXPECT_EQ(linked(t[1]), (std::vector<DriveGame::Target*>{t[0], t[2]}));
    EXPECT_EQ(linked(t[2]), (std::vector<DriveGame::Target*>{t[1]}));
}

TEST_F(DriveSpawningTest, HoldLinesGetNodesAndTicksKeepingEveryGapWithin8Units) {
    // Nodes 20 units apart get two ticks per gap; 8 units apart none. Index 2 in between is
    // another line and a point note of index 1 is passed over by the scan.
    MakeLevel(
        Map("1000,line,0,1\n"
            "1100,point,1,1\n"
            "1200,line,2,1\n"
            "1300,line,1,2,end\n"
            "1400,line,2,1,end\n"
            "2000,line,1,1\n"
            "2080,line,1,1,end\n"));
    Start();
    const std::vector<DriveGame::Target*> nodes = Targets("Node");
    const std::vector<DriveGame::Target*> ticks = Targets("Tick");
    std::vector<Vec3> nodeAt, tickAt;
    for (auto* n : nodes) nodeAt.push_back(n->GetPosition());
    for (auto* n : ticks) tickAt.push_back(n->GetPosition());
    const std::vector<Vec3> expectedNodes = {{-3, 0, 100}, {3, 0, 120}, {3, 0, 140},
                                             {0, 0, 130},  {0, 0, 200}, {0, 0, 208}};
    // Two in each 20-unit gap, at a third and two thirds of the way (x follows the lanes);
    // none on the 8-unit line.
    const std::vector<Vec3> expectedTicks = {
        {-1, 0, 100 + 20.0f / 3}, {1, 0, 100 + 40.0f / 3}, {3, 0, 120 + 20.0f / 3}, {3, 0, 120 + 40.0f / 3}};
    ASSERT_EQ(nodeAt.size(), expectedNodes.size());
    ASSERT_EQ(tickAt.size(), expectedTicks.size());
    for (size_t i = 0; i < nodeAt.size(); ++i)
        ExpectNear(nodeAt[i], expectedNodes[i], "node " + std::to_string(i));
    for (size_t i = 0; i < tickAt.size(); ++i)
        ExpectNear(tickAt[i], expectedTicks[i], "tick " + std::to_string(i));
    for (auto* t : ticks) EXPECT_EQ(t->GetHitObject(), nullptr);
    for (int i : {0, 2, 3, 4, 5, 6}) EXPECT_FALSE(level->Note(i).IsActive()) << i;

    // One line item per hold, ending at its last node.
    std::vector<Vec3> ends;
    for (const auto& ref : level->GetLevelItems())
        if (auto* line = dynamic_cast<DriveGame::Line*>(ref.Get())) ends.push_back(line->GetEndPosition());
    ASSERT_EQ(ends.size(), 3u);
    ExpectNear(ends[0], {3, 0, 140}, "first line");
    ExpectNear(ends[1], {0, 0, 130}, "second line");
    ExpectNear(ends[2], {0, 0, 208}, "third line");
}

TEST_F(DriveSpawningTest, NotesAndGatesComeWithin500UnitsAhead) {
    // The car starts at -100: a note at 399 is due, one at 420 (520 ahead) is not yet; the gate
    // at 500 is 600 ahead.
    MakeLevel(Map("3990,point,1,0\n4200,point,1,0\n", "T100,1\n", "5000,checkpoint\n5000,set_color,dusk\n"));
    Start();
    EXPECT_EQ(Targets("Small").size(), 1u);
    EXPECT_TRUE(Targets("Gate").empty());
    Seconds(0.15);  // the car at -85: the second note is 505 ahead
    EXPECT_EQ(Targets("Small").size(), 1u);
    Seconds(0.07);  // -78: 498 ahead
    EXPECT_EQ(Targets("Small").size(), 2u);
    EXPECT_TRUE(Targets("Gate").empty());
    ASSERT_TRUE(FrameUntil([&] { return !Targets("Gate").empty(); }));
    EXPECT_GT(level->GetCurrentDistance(), 0);
    EXPECT_LT(level->GetCurrentDistance(), 1.5f);
    const auto gate = Targets("Gate");
    ExpectNear(gate[0]->GetPosition(), {0, 0, 500}, "gate");
    EXPECT_EQ(gate[0]->GetHitObject(), nullptr);
}

TEST_F(DriveSpawningTest, SectionsStartEachTimeMoreThanTheirBeatsHavePassed) {
    // 120 bpm and 4 beats a section: section 1 once the clock passes 2 s, 2 once it passes 4 s.
    MakeLevel(Map("60000,point,1,0\n"));
    Start();
    struct Step {
        double clock;
        int section;
    };
    const Step steps[] = {{-0.5, 0}, {1.98, 0}, {2.03, 1}, {3.98, 1}, {4.03, 2}, {10.03, 5}};
    for (const Step& s : steps) {
        ASSERT_TRUE(FrameUntil([&] { return level->GetTrackTime() >= s.clock; }));
        EXPECT_EQ(level->GetCurrentSectionIndex(), s.section) << "clock " << level->GetTrackTime();
    }
}

}  // namespace
