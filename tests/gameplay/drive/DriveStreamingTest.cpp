// The driving level's road: laying ahead and taking up behind, pool sizes from the run list,
// pools that grow for a long hold, and the level starts that are refused.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "gameplay/drive/DriveRig.h"

DG_REGISTER_COMPONENT(drivetest::TestDriveLevel)

namespace {

using DriveGame::DriveLevel;
using drivetest::DriveRig;
using drivetest::Json;

// Every piece on the road follows the one before it, in distance and in pose, and is shown.
void ExpectContiguous(const DriveLevel& level) {
    const RaceTrack* prev = nullptr;
    for (const auto& ref : level.GetActiveTracks()) {
        const RaceTrack* piece = ref.Get();
        ASSERT_NE(piece, nullptr);
        EXPECT_TRUE(piece->IsActive());
        if (prev) {
            EXPECT_FLOAT_EQ(piece->GetStartDistance(), prev->GetEndDistance());
            const engine::Vec3 a = prev->GetEndPosition(), b = piece->transform().position();
            EXPECT_NEAR((a - b).Length(), 0, 1e-3);
        }
        prev = piece;
    }
}

class DriveStreamingTest : public DriveRig {};

TEST_F(DriveStreamingTest, RoadIsLaidUpTo500AheadAndTakenUp50Behind) {
    MakeLevel(Map("60000,point,1,0\n", "T100,3\nT128,2\nT64,1\n"));
    Start();
    EXPECT_FLOAT_EQ(level->GetActiveTracks().front()->GetStartDistance(), -200);
    std::map<float, float> laid;  // start distance -> length of every piece seen on the road
    auto note = [&] {
        for (const auto& ref : level->GetActiveTracks()) laid[ref->GetStartDistance()] = ref->GetLength();
    };
    note();
    for (int frame = 0; frame < 800; ++frame) {
        Frame();
        note();
        const float d = level->GetCurrentDistance();
        const auto& road = level->GetActiveTracks();
        ASSERT_FALSE(road.empty());
        EXPECT_GE(road.front()->GetEndDistance(), d - 50) << "frame " << frame;
        EXPECT_GE(level->GetEndTrackDistance(), d + 500) << "frame " << frame;
        // No more than needed: the last piece starts before the 500-unit mark.
        EXPECT_LT(road.back()->GetStartDistance(), d + 500) << "frame " << frame;
        if (road.front()->GetStartDistance() > -200) {
            EXPECT_LT(road.front()->GetStartDistance(), d - 50) << "frame " << frame;
        }
        if (HasFailure()) break;
    }
    // The intro ends at 0, then the runs in order, the last one repeating.
    std::vector<float> lengths;
    for (const auto& [start, length] : laid) lengths.push_back(length);
    const std::vector<float> expected = {100, 100, 100, 100, 100, 128, 128, 64, 64, 64};
    ASSERT_GE(lengths.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(lengths[i], expected[i], 1e-3) << i;
    for (size_t i = expected.size(); i < lengths.size(); ++i) EXPECT_NEAR(lengths[i], 64, 1e-3) << i;
    ExpectContiguous(*level);
    EXPECT_GT(level->GetCurrentDistance(), 650);  // the intro and the first runs are gone by now
    EXPECT_GT(level->GetActiveTracks().front()->GetStartDistance(), 0);
    // Pieces off the road are hidden, so what is shown is exactly the road.
    int shown = 0;
    for (const auto& [name, pool] : level->GetTrackPools())
        for (const auto& ref : pool) shown += ref->IsActive() ? 1 : 0;
    EXPECT_EQ(shown, static_cast<int>(level->GetActiveTracks().size()));
}

TEST(DrivePoolSizing, LargestSimultaneousCountPerTemplate) {
    struct Case {
        const char* what;
        std::vector<Music::TrackData> runs;
        std::map<std::string, int> expected;  // for the names listed
    };
    const std::map<std::string, float> lengths = {{"A", 128}, {"B", 64}, {"I", 100}};
    const Case cases[] = {
        // The worked example: 3 intro pieces and 5 of the first run fit at once, when
        // another run follows.
        {"run then another run", {{"A", 5}, {"B", 1}}, {{"I", 3}, {"A", 5}}},
        // As the last run the same pieces repeat, and the window then holds 6 of them.
        {"run as the last run", {{"A", 5}}, {{"I", 3}, {"A", 6}}},
        // A run with a count below 1 is passed over.
        {"count 0 passed over", {{"B", 0}, {"A", 5}, {"B", 1}}, {{"I", 3}, {"A", 5}}},
        // Short pieces: 550 / 64 of them fit, plus the one leaving.
        {"short last run", {{"B", 1}}, {{"I", 3}, {"B", 10}}},
    };
    for (const Case& c : cases) {
        auto counts = DriveLevel::SimulatePoolCounts("I", 3, 100, c.runs, lengths);
        for (const auto& [name, n] : c.expected) EXPECT_EQ(counts[name], n) << c.what << ": " << name;
    }
}

TEST(DrivePoolSizing, AHugeMiddleRunStopsOnceItFillsTheWindow) {
    const std::map<std::string, float> lengths = {{"A", 128}, {"B", 64}, {"C", 100}};
    // Returns at once, with the counts that a run long enough to fill the window gives.
    const auto huge =
        DriveLevel::SimulatePoolCounts("C", 2, 100, {{"A", 2}, {"B", 2000000000}, {"C", 3}}, lengths);
    const auto enough = DriveLevel::SimulatePoolCounts("C", 2, 100, {{"A", 2}, {"B", 40}, {"C", 3}}, lengths);
    EXPECT_EQ(huge, enough);
    EXPECT_EQ(huge.at("B"), 10);
}

TEST_F(DriveStreamingTest, PoolsAreTheLargestCountPlusFive) {
    MakeLevel(Map("60000,point,1,0\n", "T128,5\nT64,1\n"), {{"introTrackCount", 3}});
    Start();
    ASSERT_NE(level->GetTrackPool("T100"), nullptr);
    ASSERT_NE(level->GetTrackPool("T128"), nullptr);
    EXPECT_EQ(level->GetTrackPool("T100")->size(), 8u);
    EXPECT_EQ(level->GetTrackPool("T128")->size(), 10u);
}

// The car starts (lead-in + 1 s) x runSpeed before 0, and a pause before the song starts the
// clock again 1 s before 0: the intro reaches back past both, and its pool holds every piece.
TEST_F(DriveStreamingTest, TheIntroReachesBackPastTheCarsStartHoweverLongTheLeadIn) {
    struct Case {
        int leadIn;            // ms
        int introTrackCount;   // the scene's fewest
        int pieces;            // of 100 units each, at 100 units a second
        bool pauseBeforeSong;  // held at once, so scheduled anew 1 s before 0
    };
    const Case cases[] = {
        {0, 1, 2, false},      {0, 5, 5, false},      {2000, 1, 4, false},
        {10000, 2, 12, false}, {60000, 2, 62, false}, {-1000, 1, 2, true},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        SCOPED_TRACE("lead-in " + std::to_string(c.leadIn) + " ms, at least " +
                     std::to_string(c.introTrackCount));
        engine::LogCapture log;
        MakeLevel(Map("1000,point,1,0\n", "T128,1\n", "", c.leadIn),
                  {{"introTrackCount", c.introTrackCount}});
        level->musicClip = flowtest::ConstantClip(5 * flowtest::kRate, 0.0f);
        Start();
        ASSERT_TRUE(level->HasStarted());
        EXPECT_EQ(level->GetIntroPieceCount(), c.pieces);
        EXPECT_LE(level->GetActiveTracks().front()->GetStartDistance(), level->GetCurrentDistance());
        EXPECT_GE(level->GetTrackPool("T100")->size(), static_cast<size_t>(c.pieces));
        if (c.pauseBeforeSong) {
            level->Pause(false);
            level->Unpause(true);
            Frame();
            EXPECT_NEAR(level->GetCurrentDistance(), -100, 1.5);
        }
        // On the road from its first frame: a piece under the car, and the car where it says.
        for (int i = 0; i < 120; ++i) {
            const float d = level->GetCurrentDistance();
            engine::Vec3 p;
            engine::Quat r;
            ASSERT_NE(level->GetTransform(d, 0, p, r), nullptr) << "frame " << i << ", distance " << d;
            EXPECT_NEAR((Car()->transform().position() - engine::Vec3(Car()->GetX(), 0, d)).Length(), 0, 1e-2)
                << "frame " << i;
            Frame();
        }
        ExpectContiguous(*level);
        EXPECT_FALSE(log.Contains("grows"));
    }
}

TEST_F(DriveStreamingTest, ALongHoldGrowsThePoolInsteadOfTakingTheRoadFromUnderTheCar) {
    engine::LogCapture log;
    // The hold's last node lies 3000 units ahead: the road is laid that far at once.
    MakeLevel(Map("0,line,1,1\n30000,line,1,1,end\n"));
    Start();
    const size_t pool = level->GetTrackPool("T100")->size();
    EXPECT_GE(pool, 32u);
    EXPECT_TRUE(log.Contains("grows"));
    ExpectContiguous(*level);
    EXPECT_FLOAT_EQ(level->GetActiveTracks().front()->GetStartDistance(), -200);
    EXPECT_GE(level->GetEndTrackDistance(), 3000);

    // The last node stands on the road, not at a piece that moved on.
    std::vector<DriveGame::Target*> nodes = Targets("Node");
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_NEAR((nodes[1]->GetWorldPosition() - engine::Vec3(0, 0, 3000)).Length(), 0, 1e-3);

    for (int i = 0; i < 300; ++i) {
        Frame();
        const float d = level->GetCurrentDistance();
        engine::Vec3 p;
        engine::Quat r;
        RaceTrack* under = level->GetTransform(d, 0, p, r);
        ASSERT_NE(under, nullptr);
        EXPECT_NEAR((p - engine::Vec3(0, 0, d)).Length(), 0, 1e-2) << "frame " << i;
        if (HasFailure()) break;
    }
    ExpectContiguous(*level);
    EXPECT_EQ(level->GetTrackPool("T100")->size(), pool);  // once grown, nothing more was needed
}

TEST_F(DriveStreamingTest, LevelsThatCannotBeLaidAreRefusedAtTheStart) {
    struct Case {
        const char* what;
        std::string notes, tracks;
        Json patch;
        const char* logged;
    };
    const std::string note = "1000,point,1,0\n";
    // A hold reaching past an hour in 30 s steps (the longest the reader lets a hold step)
    // would need all its road and ticks at once.
    std::string longHold;
    for (int t = 1000; t <= 3601000; t += 30000) longHold += std::to_string(t) + ",line,1,1\n";
    const Case cases[] = {
        {"zero-length piece", note, "T100,1\nZero,2\n", Json::object(), "\"Zero\" has no length"},
        {"zero-length intro", note, "T100,1\n", {{"introTrackName", "Zero"}}, "\"Zero\" has no length"},
        {"missing template", note, "Nope,1\n", Json::object(), "\"Nope\" has no road-piece template"},
        {"section of no beats", note, "T100,1\n", {{"sectionBeatCount", 0}}, "sectionBeatCount"},
        {"map past an hour", longHold, "T100,1\n", Json::object(), "past 3600000 ms"},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        engine::LogCapture log;
        MakeLevel(Map(c.notes, c.tracks), c.patch);
        Start();
        EXPECT_TRUE(level->HasBeginFailed()) << c.what;
        EXPECT_FALSE(level->HasStarted()) << c.what;
        EXPECT_TRUE(log.Contains(c.logged)) << c.what;
        EXPECT_TRUE(level->GetActiveTargets().empty()) << c.what;
        Frame(3);
        EXPECT_NE(game->GetState(), Game::State::RUN) << c.what;  // back to the song list
        EXPECT_FALSE(game->HasWon()) << c.what;
    }
}

TEST_F(DriveStreamingTest, RunsWithoutPiecesArePassedOverAndALastOneRefused) {
    engine::LogCapture log;
    MakeLevel(Map("60000,point,1,0\n", "T100,0\nT128,2\n"));
    Start();
    ASSERT_TRUE(level->HasStarted());
    EXPECT_TRUE(log.Contains("\"T100\" has no pieces; passed over"));
    // After the intro only the 128 run, repeating.
    const auto& road = level->GetActiveTracks();
    for (size_t i = 2; i < road.size(); ++i) EXPECT_FLOAT_EQ(road[i]->GetLength(), 128) << i;
    Seconds(3);
    EXPECT_GE(level->GetEndTrackDistance(), level->GetCurrentDistance() + 500);

    // The last run repeats without end, so it must have pieces; so must the map.
    for (const char* tracks : {"T128,2\nT64,0\n", "T100,0\n", ""}) {
        TearDown();
        SetUp();
        MakeLevel(Map("1000,point,1,0\n", tracks));
        Start();
        EXPECT_FALSE(level->HasStarted()) << tracks;
        EXPECT_TRUE(level->GetActiveTracks().empty()) << tracks;
        Frame(3);
        EXPECT_NE(game->GetState(), Game::State::RUN) << tracks;
    }
}

}  // namespace
