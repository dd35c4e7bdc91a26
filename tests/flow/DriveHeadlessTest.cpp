// A whole demo song played headless, as play-level --headless --bot plays it: the shipped
// bundle, scene, road pieces, car and targets, the steering bot writing the car's steering
// intent, and the result. Also the charts it refuses.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/platform/Platform.h"
#include "flow/GameApplication.h"
#include "flow/PlaySession.h"
#include "gameplay/drive/DriveLevel.h"
#include "support/FrameRunner.h"
#include "support/HeadlessGame.h"

namespace {

using DriveGame::PlaySession;

// A whole song played headless: tens of thousands of frames on a busy machine.
constexpr double kSongSeconds = 90;

class DriveHeadlessTest : public testsupport::HeadlessGameTest {
protected:
    DriveHeadlessTest() : HeadlessGameTest("drive-headless") {}
    void SetUp() override {
        HeadlessGameTest::SetUp();
        data->SetStreamingAssets("");
    }
    // Frames until the level declares its result, which must come within the song and a
    // minute of track time.
    ::testing::AssertionResult PlayOut(PlaySession& s) {
        const double end = s.GetLevel()->GetEndTrackTime() + 60;
        auto played = testsupport::RunFramesUntil(
            [this] { platform->Tick(); }, [&] { return s.IsOver() || s.GetLevel()->GetTrackTime() > end; },
            kSongSeconds);
        if (!played) return played;
        if (!s.IsOver())
            return ::testing::AssertionFailure()
                   << "no result by track time " << s.GetLevel()->GetTrackTime();
        return ::testing::AssertionSuccess();
    }
    std::string WriteChart(const std::string& text) {
        const std::string path = data->File("chart.txt");
        std::ofstream(path) << text;
        return path;
    }

    PlaySession::Tick tick = [this] { platform->Tick(); };
};

TEST_F(DriveHeadlessTest, TheBotWinsADemoSongAtNormal) {
    PlaySession session;
    PlaySession::Options o;
    o.song = "demo_song_1";
    o.difficulty = "normal";
    o.bot = true;
    std::string error;
    ASSERT_TRUE(session.Start(o, tick, &error)) << error;
    ASSERT_TRUE(PlayOut(session));
    const PlaySession::Result r = session.GetResult();
    EXPECT_TRUE(r.won) << PlaySession::FormatResult(r, 0);
    EXPECT_GT(r.good, 0);
    EXPECT_GT(r.score, 0);
    EXPECT_EQ(r.checkpoints, 7);
    // Each checkpoint's coins land in the player's record, though no start-up bound one.
    EXPECT_EQ(r.coins, 7 * GameApplication::Instance()->GetGameParams().checkpointCoin);
    EXPECT_GT(r.coins, 0);
    EXPECT_GE(r.songTime, session.GetLevel()->GetEndTrackTime());
    // Most notes are hit: the bot steers for them.
    EXPECT_GT(r.good, 4 * (r.bad + r.none)) << PlaySession::FormatResult(r, 0);
}

TEST_F(DriveHeadlessTest, AChartGivenInPlaceOfTheSongsOwnIsPlayed) {
    PlaySession session;
    PlaySession::Options o;
    o.song = "demo_song_2";
    o.bot = true;
    o.beatmapFile = WriteChart(
        "[General]\nLeadInTime=1000\n[Beats]\n0,120\n[Notes]\n"
        "1000,point,0,0\n1500,point,2,0\n2000,obstacle,1,0\n2000,point,0,1\n3000,line,1,1\n4000,line,2,1,"
        "end\n"
        "[Events]\n2500,checkpoint\n[Tracks]\nStraight,2\nCurveLeft,1\n");
    std::string error;
    ASSERT_TRUE(session.Start(o, tick, &error)) << error;
    ASSERT_TRUE(PlayOut(session));
    const PlaySession::Result r = session.GetResult();
    EXPECT_TRUE(r.won) << PlaySession::FormatResult(r, 0);
    EXPECT_EQ(r.good, 5) << PlaySession::FormatResult(r, 0);
    EXPECT_EQ(r.checkpoints, 1);
}

TEST_F(DriveHeadlessTest, WhatCannotBePlayedIsRefusedWithAReason) {
    struct Case {
        const char* what;
        std::string song, difficulty, chart;
        const char* reason;
    };
    const Case cases[] = {
        {"unknown song", "no_such_song", "normal", "", "cannot be opened"},
        {"unknown difficulty", "demo_song_1", "brutal", "", "not a difficulty"},
        {"chart not in the bundle", "song_a.bundle", "hard", "", "has no \"hard\" chart"},
        {"not a chart", "demo_song_1", "normal", "\x01\x02 nothing here", "cannot be played"},
        {"no notes", "demo_song_1", "normal", "[Beats]\n0,120\n[Tracks]\nStraight,1\n", "cannot be played"},
        {"no road", "demo_song_1", "normal", "[Beats]\n0,120\n[Notes]\n1000,point,1,0\n[Tracks]\nNope,1\n",
         "has no road-piece template"},
    };
    for (const Case& c : cases) {
        PlaySession session;
        PlaySession::Options o;
        o.song = c.song;
        o.difficulty = c.difficulty;
        // A bundle the catalogue does not list, from another streaming-assets folder.
        data->SetStreamingAssets(
            c.song == "song_a.bundle" ? std::string(DG_TEST_FIXTURES) + "/game/StreamingAssets" : "");
        if (!c.chart.empty()) o.beatmapFile = WriteChart(c.chart);
        std::string error;
        EXPECT_FALSE(session.Start(o, tick, &error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
        EXPECT_FALSE(platform->world().GetSceneByName(c.song)) << c.what << ": the level scene stays";
    }
}

}  // namespace
