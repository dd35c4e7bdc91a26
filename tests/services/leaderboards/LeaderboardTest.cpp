// Leaderboards over the embedded cloud: the entry order, board keys and their refusal, the
// top of a board, the player's and friends' entries, the read cache, and the score upload
// that keeps the best of the device, the new score and the server (a failed read of the
// server's entry writes nothing).
#include <gtest/gtest.h>

#include "BoardsRig.h"
#include "services/leaderboards/LeaderboardController.h"
#include "shell/catalogue/SongData.h"
#include "shell/orvane/OfflineData.h"

namespace accountstest {
namespace {

using Orvane::OfflineData;
using ErrorCode = AccountRequest::ErrorCode;

// Checks the ranking and JSON form of single entries without a cloud, then drives the rig's
// AccountManager against the embedded database. The board tests place rows on the server, sign in
// the player where one is needed, start a request and pump the world with Done until it ends. A
// score can sit in the request's result, in the device's entry under cached_score and in the
// server's row under user-scores, and the upload tests compare the three. A fault armed with
// FailNext hits the next database call, so where it is armed decides which call fails.
LeaderboardUserScore Entry(int score, int64_t time, std::string name, std::string uid = "u") {
    return LeaderboardController::CreateLeaderboardUserScore(uid, score, name, "", time);
}

TEST(LeaderboardUserScoreTest, EntriesRankByScoreThenTimeThenName) {
    // In the first two rows the later keys pull the other way: 901 at time 100 must beat 900 at
    // time 1 although both its time and its name would lose. "amy" before "Bob" and "bob" before
    // "Carl" would fail in plain byte order, where capitals come first, and an empty name would
    // sort first instead of last.
    struct Case {
        const char* why;
        LeaderboardUserScore a, b;
        int expected;  // sign of a.CompareTo(b)
    } cases[] = {
        {"the higher score", Entry(901, 100, "zed"), Entry(900, 1, "amy"), -1},
        {"equal scores: the earlier time", Entry(900, 50, "zed"), Entry(900, 100, "amy"), -1},
        {"equal times: the name", Entry(900, 50, "amy"), Entry(900, 50, "Bob"), -1},
        {"the name without regard to case first", Entry(900, 50, "bob"), Entry(900, 50, "Carl"), -1},
        {"no name after a name", Entry(900, 50, ""), Entry(900, 50, "zed"), 1},
        {"all equal: the user id", Entry(900, 50, "amy", "a"), Entry(900, 50, "amy", "b"), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // A tie can't pass: 0 folds to 1 in both directions, while the two expectations have
        // opposite signs.
        EXPECT_EQ(c.a.CompareTo(&c.b) < 0 ? -1 : 1, c.expected);
        EXPECT_EQ(c.b.CompareTo(&c.a) < 0 ? -1 : 1, -c.expected);
    }
    EXPECT_LT(Entry(0, 0, "").CompareTo(nullptr), 0) << "an entry ranks before nothing";
}

TEST(LeaderboardUserScoreTest, JsonRoundTripAndHostileEntries) {
    auto e = Entry(1200, 638'000'000'000, "Ann \"A\"");
    e.photoUrl = "https://example.org/a.png";
    auto back = LeaderboardUserScore::Deserialize(LeaderboardUserScore::Serialize(e));
    ASSERT_TRUE(back);
    // The JSON holds only s, n, p and t, so the user id has to be put back by hand before the
    // whole entries are compared.
    back->userId = e.userId;
    EXPECT_EQ(*back, e);
    EXPECT_EQ(LeaderboardUserScore::Serialize(Entry(5, 7, "n")), R"({"s":5,"n":"n","p":"","t":7})");

    auto nulls = LeaderboardUserScore::Deserialize(R"({"s":3.0,"n":null,"p":null,"t":9})");
    ASSERT_TRUE(nulls) << "null strings and whole reals are read";
    EXPECT_EQ(nulls->score, 3);
    EXPECT_EQ(nulls->userName, "");
    // 4294967296 is 2^32, which would wrap to 0 if cut to 32 bits; it must be refused instead. 1.5
    // is refused where 3.0 was read, since only a whole real has an int value.
    for (const char* bad : {"", "[]", "{\"s\":\"many\"}", "{\"s\":4294967296}", "{\"s\":1.5}", "{\"n\":5}"})
        EXPECT_FALSE(LeaderboardUserScore::Deserialize(bad)) << bad;
}

class LeaderboardTest : public BoardsRig {};

TEST_F(LeaderboardTest, BoardKeysAndPaths) {
    SongData song;
    song.name = "demo_song_1";
    song.difficulties = {BeatmapDifficulty::EASY, BeatmapDifficulty::HARD};
    // Versions pair with difficulties by position: EASY has 1, HARD has 3. Version 1 adds no
    // suffix and 3 adds "_v3". The number after the bar belongs to the difficulty, not to its
    // place in this list, which would be 1 for HARD.
    song.versions = {1, 3};
    EXPECT_EQ(song.GetLeaderboardPath(BeatmapDifficulty::EASY), "demo_song_1|0");
    EXPECT_EQ(song.GetLeaderboardPath(BeatmapDifficulty::HARD), "demo_song_1|2_v3");
    EXPECT_EQ(am->GetServerScoreFullPath("demo_song_1|2_v3"), "user-scores/demo_song_1|2_v3");
    // An empty part is dropped together with its slash, so no path ends in "/" or contains "//".
    EXPECT_EQ(am->GetServerScoreFullPath(""), "user-scores");
    EXPECT_EQ(am->GetCachedScoreFullPath("b|1", "u1"), "cached_score/b|1/u1");
    EXPECT_EQ(am->GetCachedScoreFullPath("", "u1"), "cached_score/u1");
    EXPECT_EQ(am->GetCachedScoreFullPath("b|1"), "cached_score/b|1");
    EXPECT_EQ(am->GetCachedScoreFullPath(""), "cached_score");
}

TEST_F(LeaderboardTest, ABoardKeyTheDatabaseRefusesEndsFailureAndWritesNothing) {
    // Signed in first, so that the failures below come from the key and not from a missing player.
    const std::string uid = LoginAs("ann");
    // The Realtime Database bars . $ # [ ] / and control characters from keys. A slash is the
    // subtle one, as it would split the key into a deeper path, and an empty key would address the
    // parent of all boards.
    for (const char* key : {"", "a.b|1", "x/y|1", "#1|2", "$|0", "[x]|2", "tab\t|1"}) {
        SCOPED_TRACE(key);
        // All four requests are made before the first check and the world isn't ticked, so each
        // must already be finished when its call returns.
        for (auto r : {am->UpdateUserScore(key, 500), am->GetTopScores(key, 10), am->GetUserScore(key),
                       am->GetTopFriendScores(key, 10)}) {
            EXPECT_TRUE(r->IsDone()) << "at once";
            EXPECT_EQ(r->GetErrorCode(), ErrorCode::FAILURE);
        }
        EXPECT_EQ(OfflineData::GetString(am->GetCachedScoreFullPath(key, uid)), "");
    }
    EXPECT_EQ(Read("user-scores/x"), "") << "\"x/y|1\" never wrote under the board \"x\"";
}

TEST_F(LeaderboardTest, TopScoresAreTheBestOfTheBoardBestFirst) {
    // Entries i and i + 6 share the score 100 * (i % 6), and the larger i has the earlier time, so
    // p11 must come out ahead of p5 and p10 ahead of p4.
    for (int i = 0; i < 12; i++) PutScore("p" + std::to_string(i), "song|1", 100 * (i % 6), 1000 - i);
    // A far higher score on a neighbouring board, which would lead the list if boards mixed.
    PutScore("other-board", "song|2", 99999, 1);
    LoginAs("ann");
    auto r = Done(am->GetTopScores("song|1", 5));
    ASSERT_EQ(r->GetErrorCode(), ErrorCode::SUCCESS);
    const auto* list = r->GetLeaderboardUserScoreList();
    ASSERT_TRUE(list);
    std::vector<std::pair<int, std::string>> got;
    for (auto& e : *list) got.emplace_back(e.score, e.userName);
    // 500 twice (p11 at time 989 before p5 at 995), 400 twice, then one of the two 300s: the
    // database's cut at the limit goes by score alone.
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(
        std::vector(got.begin(), got.begin() + 4),
        (std::vector<std::pair<int, std::string>>{{500, "p11"}, {500, "p5"}, {400, "p10"}, {400, "p4"}}));
    // p3 and p9 both have 300 and only one fits, so the score is checked and the name left open.
    EXPECT_EQ(got[4].first, 300);
    EXPECT_FALSE(list->front().userId.empty()) << "the user id comes from the key";

    // A board without rows is a success with an empty list, which keeps it apart from the failed
    // read below.
    auto empty = Done(am->GetTopScores("nobody|0", 5));
    EXPECT_EQ(empty->GetErrorCode(), ErrorCode::SUCCESS);
    EXPECT_TRUE(empty->GetLeaderboardUserScoreList()->empty());
    cloud->DefaultApp().database().faults().FailNext("offline");
    EXPECT_EQ(Done(am->GetTopScores("song|1", 5))->GetErrorCode(), ErrorCode::FAILURE);
}

TEST_F(LeaderboardTest, ScoreUploadKeepsTheBestOfDeviceNewScoreAndServer) {
    // The last two rows show the order of steps. With 1000 on the device, 900 on the server and
    // 700 uploaded, the device's 1000 goes up; the device's entry doesn't change, so nobody is
    // told. When the read fails, the new 800 is already saved on the device and announced, while
    // the server keeps its 1500.
    struct Case {
        const char* why;
        std::optional<int> cached, server;  // server entries are from the time 10
        int upload;
        bool failRead;
        ErrorCode code;
        int serverAfter;  // 0: none
        int cachedAfter;
        bool told;
    } cases[] = {
        {"a first score", {}, {}, 800, false, ErrorCode::SUCCESS, 800, 800, true},
        {"a lower score takes the server's better entry", 1000, 1000, 800, false, ErrorCode::SUCCESS, 1000,
         1000, true},
        {"a better score goes up", 1000, 1100, 1200, false, ErrorCode::SUCCESS, 1200, 1200, true},
        {"the server is behind the device", 1000, 900, 700, false, ErrorCode::SUCCESS, 1000, 1000, false},
        {"a failed read writes nothing", {}, 1500, 800, true, ErrorCode::FAILURE, 1500, 800, true},
    };
    const std::string uid = LoginAs("ann");
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // A board per case keeps the device entry and server row of one case out of the next.
        const std::string board = "song" + std::to_string(n++) + "|3";
        // The clock moves before each case, so the third one, on song2, uploads at 1'700'000'300,
        // the time checked at the end.
        unixNow += 100;
        // Time 20 is later than the server's 10. At equal scores the server's entry therefore
        // ranks first and replaces this one, which is why the 1000 against 1000 row expects a
        // notification although the score stays the same.
        if (c.cached) am->SaveCachedScore(board, uid, Entry(*c.cached, 20, "Player ann", uid));
        if (c.server)
            Wait(cloud->DefaultApp().database().SetRawJsonValue(
                "user-scores/" + board + "/" + uid,
                R"({"s":)" + std::to_string(*c.server) + R"(,"n":"Server","p":"","t":10})"));
        int told = 0;
        // Registered after the setup writes, so only changes made by the upload are counted.
        int token = am->RegisterUserScoreChanged([&](std::string key, std::string user) {
            told++;
            EXPECT_EQ(key, board);
            EXPECT_EQ(user, uid);
        });
        // Armed after the setup writes, which would otherwise use up the fault meant for the
        // upload's read.
        if (c.failRead) cloud->DefaultApp().database().faults().FailNext("timed out");
        auto r = Done(am->UpdateUserScore(board, c.upload));
        // The callback refers to locals of this pass, so it has to go before they do.
        am->UnregisterUserScoreChanged(token);
        EXPECT_EQ(r->GetErrorCode(), c.code);
        auto server = LeaderboardUserScore::Deserialize(Read("user-scores/" + board + "/" + uid));
        EXPECT_EQ(server ? server->score : 0, c.serverAfter);
        auto cached = am->GetCachedUserScore(board);
        ASSERT_TRUE(cached);
        EXPECT_EQ(cached->score, c.cachedAfter);
        EXPECT_EQ(told, c.told ? 1 : 0);
        if (c.code == ErrorCode::SUCCESS) {
            ASSERT_TRUE(r->GetLeaderboardUserScore());
            EXPECT_EQ(r->GetLeaderboardUserScore()->score, c.cachedAfter);
        }
    }
    // The better score's entry carries the current time in seconds since 0001-01-01.
    auto better = LeaderboardUserScore::Deserialize(Read("user-scores/song2|3/" + uid));
    EXPECT_EQ(better->timestamp, 1'700'000'300 + AccountManager::UNIX_EPOCH_SECONDS);
    EXPECT_EQ(better->userName, "Player ann");
}

TEST_F(LeaderboardTest, OperationsOfThePlayerNeedASignedInPlayer) {
    // The keys are valid and nobody has signed in, so the missing player is what makes these fail.
    EXPECT_EQ(Done(am->UpdateUserScore("song|1", 10))->GetErrorCode(), ErrorCode::FAILURE);
    EXPECT_EQ(Done(am->GetUserScore("song|1"))->GetErrorCode(), ErrorCode::FAILURE);
    EXPECT_EQ(Done(am->GetTopFriendScores("song|1", 5))->GetErrorCode(), ErrorCode::FAILURE);
    EXPECT_FALSE(am->GetCachedUserScore("song|1"));
}

TEST_F(LeaderboardTest, ACancelledUploadSavesNothing) {
    const std::string uid = LoginAs("ann");
    auto r = am->UpdateUserScore("song|1", 700);
    // Cancelled before the world is pumped again. The request must still reach its end, and unlike
    // after a failed read, the score isn't kept on the device either.
    r->Cancel();
    Done(r);
    EXPECT_EQ(r->GetErrorCode(), ErrorCode::FAILURE);
    EXPECT_FALSE(am->GetCachedUserScore("song|1"));
    EXPECT_EQ(Read("user-scores/song|1/" + uid), "");
}

TEST_F(LeaderboardTest, SingleEntryReadsFillACacheThatAnswersForFiveMinutes) {
    const std::string bob = PutScore("bob", "song|1", 300, 5);
    LoginAs("ann");
    LeaderboardController& c = *am->GetLeaderboardController();
    // Goes to the controller directly, because the test has to choose the user and whether the
    // cache may answer.
    auto read = [&](bool useCache, std::string who = {}) {
        auto r = AccountRequest::Create(true);
        c.GetUserScore("user-scores/song|1", who.empty() ? bob : who, r, useCache);
        return Done(r);
    };
    // useCache false skips the lookup only; the result still fills the cache for the reads below.
    EXPECT_EQ(read(false)->GetLeaderboardUserScore()->score, 300);
    // This one fault proves two things: the cached read doesn't touch the database and so leaves
    // it armed, and the uncached read after it runs into it.
    cloud->DefaultApp().database().faults().FailNext("offline");
    unixNow += 299;
    auto cached = read(true);
    ASSERT_EQ(cached->GetErrorCode(), ErrorCode::SUCCESS) << "answered from the cache";
    EXPECT_EQ(cached->GetLeaderboardUserScore()->score, 300);
    EXPECT_EQ(read(false)->GetErrorCode(), ErrorCode::FAILURE) << "useCache false always reads";
    // Brings the entry to exactly 300 s: 299 is still answered, 300 is not. The failed read in
    // between must not have renewed its age.
    unixNow += 1;
    cloud->DefaultApp().database().faults().FailNext("offline");
    EXPECT_EQ(read(true)->GetErrorCode(), ErrorCode::FAILURE) << "300 s on, the cache is stale";
    auto nobody = read(false, "nobody");
    EXPECT_EQ(nobody->GetErrorCode(), ErrorCode::SUCCESS);
    EXPECT_FALSE(nobody->GetLeaderboardUserScore()) << "no entry: no result";
}

}  // namespace
}  // namespace accountstest
