// Friends over the embedded cloud: the friend list kept under "user-friends" and its cache,
// the merge of one source's friends, the Facebook-id map, the Facebook sign-in that syncs
// the player's Facebook friends, and friends' entries on a board.
#include <gtest/gtest.h>

#include <algorithm>

#include "../leaderboards/BoardsRig.h"
#include "services/friends/FacebookUserDatabase.h"
#include "services/friends/UserFriendDatabase.h"

namespace accountstest {
namespace {

using ErrorCode = AccountRequest::ErrorCode;

// The helpers read and write the database directly, so the tests can compare what is stored with
// what the account manager reports.
class FriendsTest : public BoardsRig {
protected:
    // The friend records of `uid` as the database holds them: "id:mask" in key order.
    std::vector<std::string> Stored(const std::string& uid) {
        std::vector<std::string> out;
        auto t = Wait(cloud->DefaultApp().database().GetValue("user-friends/" + uid));
        // The mask is the child "s" read as text, so a record of 4 under A becomes "A:4", the same
        // form that Ids gives.
        for (auto& child : t.Result().Children())
            out.push_back(child.Key() + ":" + child.Child("s").ValueAsText());
        return out;
    }
    // Keeps the order of the list, so comparing the result checks the order too.
    std::vector<std::string> Ids(const std::vector<UserFriendData>& list) {
        std::vector<std::string> out;
        for (auto& f : list) out.push_back(f.userId + ":" + std::to_string(f.providerMask));
        return out;
    }
    // A Facebook user who has signed in to the game: their map entry, written by them.
    std::string FacebookPlayer(const std::string& fbId) {
        // The entry is written through the other app, which leaves the sign-in of the default app
        // alone.
        const std::string uid = Other(fbId, Providers::kFacebook);
        auto t = Wait(cloud->App("Other").database().SetValue("facebook-users/" + fbId, uid));
        EXPECT_TRUE(t.IsCompleted()) << t.Error();
        return uid;
    }
};

// The mask has one bit per source, and 4 is the Facebook one. Losing it turns 5 into 1 and gaining
// it turns 1 into 5. A 4 without it is 0, so that friend is removed from the list and the
// database.
TEST_F(FriendsTest, MergingOneSourcesFriends) {
    struct Case {
        const char* why;
        std::vector<UserFriendData> stored;
        std::vector<std::string> reported;
        std::vector<std::string> listAfter, storedAfter;
    } cases[] = {
        {"new friends are added, friends gone are removed, the rest untouched",
         {{"A", 4}, {"B", 4}},
         {"B", "C"},
         {"B:4", "C:4"},
         {"B:4", "C:4"}},
        {"a friend known another way loses only the Facebook mark", {{"A", 5}}, {}, {"A:1"}, {"A:1"}},
        {"a friend known another way gains it", {{"A", 1}}, {"A", "A"}, {"A:5"}, {"A:5"}},
    };
    const std::string uid = LoginAs("ann");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The cases share one player, so the records of the case before must go first.
        Wait(cloud->DefaultApp().database().RemoveValue("user-friends/" + uid));
        // Each write is waited for, so the merge starts from a database that matches the list.
        for (auto& f : c.stored)
            Wait(cloud->DefaultApp().database().SetRawJsonValue("user-friends/" + uid + "/" + f.userId,
                                                                UserFriendData::Serialize(f)));
        // A copy, because the merge edits the list in place.
        std::vector<UserFriendData> list = c.stored;
        // The list is up to date when this returns, but the database follows later. That is why
        // the list is compared at once and the stored records are waited for.
        am->SyncFriendList(list, c.reported, UserFriendData::FACEBOOK_MASK);
        EXPECT_EQ(Ids(list), c.listAfter);
        EXPECT_TRUE(RunUntil([&] { return Stored(uid) == c.storedAfter; }))
            << ::testing::PrintToString(Stored(uid));
    }
    // No report is not an empty report. The empty one in the second case above took the Facebook
    // mark away; a missing one must leave the list alone.
    std::vector<UserFriendData> untouched{{"A", 4}};
    am->SyncFriendList(untouched, std::nullopt, UserFriendData::FACEBOOK_MASK);
    EXPECT_EQ(Ids(untouched), std::vector<std::string>{"A:4"}) << "no report from the source changes nothing";
}

TEST_F(FriendsTest, TheFriendListIsCachedForHalfAnHourAndDroppedAtSignOut) {
    const std::string ann = Other("ann");
    // Stored as zed, then amy, but expected the other way round: the list comes in key order.
    Put("user-friends/" + ann + "/zed", R"({"s":4})");
    Put("user-friends/" + ann + "/amy", R"({"s":4})");
    LoginAs("ann");
    auto first = Done(am->GetFriendList());
    ASSERT_EQ(first->GetErrorCode(), ErrorCode::SUCCESS);
    EXPECT_EQ(Ids(*first->GetUserFriendList()), (std::vector<std::string>{"amy:4", "zed:4"}));

    auto& faults = cloud->DefaultApp().database().faults();
    // The fault waits for the next database request. The cached read makes none, so the same fault
    // is still there for the stale read further down.
    faults.FailNext("offline");
    // One second short of the limit. The next step makes it 1800 seconds, which is 30 times 60,
    // and the cache no longer counts.
    unixNow += 1799;
    auto again = Done(am->GetFriendList());
    EXPECT_EQ(again->GetErrorCode(), ErrorCode::SUCCESS);
    EXPECT_EQ(again->GetUserFriendList(), first->GetUserFriendList()) << "the same list, not read again";
    unixNow += 1;
    EXPECT_EQ(Done(am->GetFriendList())->GetErrorCode(), ErrorCode::FAILURE) << "stale: read, and it failed";
    faults.Clear();

    // The cache belongs to the player who was signed in, so it must not survive for the next one.
    am->Logout();
    EXPECT_FALSE(am->GetUserFriendDatabase()->HasFriendListCache());
    EXPECT_EQ(Done(am->GetFriendList())->GetErrorCode(), ErrorCode::FAILURE) << "nobody signed in";
    am->allowFriends = false;
    EXPECT_EQ(Done(am->GetFriendList())->GetErrorCode(), ErrorCode::FAILURE) << "friends off";
}

// A queued fault serves as the probe: a database request would use it up, so one still pending
// proves that none was made.
TEST_F(FriendsTest, TheFacebookIdMapRefusesEmptyIdsBeforeTheDatabase) {
    FacebookUserDatabase& map = *am->GetFacebookUserDatabase();
    auto& faults = cloud->DefaultApp().database().faults();
    faults.FailNext("must stay queued");
    map.PushUserId("fb-someone");  // nobody signed in
    bool failed = false;
    map.PullUserId(
        "", [](const std::string&) {}, [&] { failed = true; });
    EXPECT_TRUE(failed) << "at once";
    EXPECT_EQ(faults.Pending(), 1u) << "no request was made";
    // Cleared before the sign-in, because a Facebook sign-in writes to this map and would meet the
    // fault.
    faults.Clear();
    LoginAs("fb-ann", Providers::kFacebook);
    faults.FailNext("must stay queued");
    map.PushUserId("");
    EXPECT_EQ(faults.Pending(), 1u) << "no request was made";
    faults.Clear();

    // Bob is mapped here and fb-ann by her own sign-in above, which makes two known ids out of the
    // three asked for.
    FacebookPlayer("fb-bob");
    // Optional, so that a callback that has not run yet differs from one that brought an empty
    // list.
    std::optional<std::vector<std::string>> found;
    map.PullUserIdList({"fb-bob", "fb-never-played", "fb-ann"},
                       [&](std::vector<std::string> ids) { found = ids; });
    ASSERT_TRUE(RunUntil([&] { return found.has_value(); }));
    EXPECT_EQ(found->size(), 2u) << "an id never mapped adds nothing";
    std::optional<std::vector<std::string>> none;
    // Nothing is run between the call and the check, so the callback must come before the call
    // returns.
    map.PullUserIdList({}, [&](std::vector<std::string> ids) { none = ids; });
    EXPECT_TRUE(none && none->empty()) << "an empty list finishes at once";
}

// The map entries and the scripted friends have to be in place before the sign-in, because the
// sign-in starts the sync.
TEST_F(FriendsTest, AFacebookSignInMapsThePlayerAndSyncsTheirFriends) {
    const std::string bob = FacebookPlayer("fb-bob");
    const std::string carl = FacebookPlayer("fb-carl");
    impl->FacebookProvider()->ScriptFriends({"fb-bob", "fb-dave-never-played", "fb-carl"});
    const std::string ann = LoginAs("fb-ann", Providers::kFacebook);
    EXPECT_EQ(impl->FacebookProvider()->askedPermissions(),
              (std::vector<std::string>{"public_profile", "email", "user_friends"}));
    // The value is read back as JSON text, hence the quotes around the id.
    EXPECT_EQ(Read("facebook-users/fb-ann"), "\"" + ann + "\"");
    std::vector<std::string> expected{bob + ":4", carl + ":4"};
    // Stored gives key order, and which of the two ids comes first is not known here.
    std::sort(expected.begin(), expected.end());
    EXPECT_TRUE(RunUntil([&] { return Stored(ann) == expected; })) << ::testing::PrintToString(Stored(ann));
    auto list = Done(am->GetFriendList())->GetUserFriendList();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->size(), 2u) << "the cached list was brought up to date in place";

    // The permissions are chosen at sign-in, so the switch is set between signing out and signing
    // in again. Without friends, "user_friends" is not asked for.
    am->Logout();
    am->allowFriends = false;
    LoginAs("fb-ann", Providers::kFacebook);
    EXPECT_EQ(impl->FacebookProvider()->askedPermissions(),
              (std::vector<std::string>{"public_profile", "email"}));
}

// Friends with an odd number have played and score 101, 103, 105, 107 and 109. With the player's
// 150, the best four are 150, 109, 107 and 105.
TEST_F(FriendsTest, FriendBoardsShowThePlayerAndFriendsOnly) {
    const std::string ann = Other("ann");
    std::vector<std::string> friends;
    for (int i = 0; i < 10; i++) {
        const std::string id = "f" + std::to_string(i);
        // Every other friend has played the song.
        const std::string uid = i % 2 ? PutScore(id, "song|1", 100 + i, 5) : Other(id);
        friends.push_back(uid);
    }
    // The highest score of all, so it would lead the result if the board were not limited to
    // friends.
    PutScore("stranger", "song|1", 99999, 1);
    PutScore("ann", "song|1", 150, 5);
    CloudApp& other = cloud->App("Other");
    other.auth().SignOut();
    // The same id as at the start is required, or the friend records below would go under another
    // player.
    ASSERT_EQ(Other("ann"), ann);
    for (auto& f : friends) Put("user-friends/" + ann + "/" + f, R"({"s":4})");
    LoginAs("ann");

    auto r = Done(am->GetTopFriendScores("song|1", 4));
    ASSERT_EQ(r->GetErrorCode(), ErrorCode::SUCCESS);
    std::vector<int> scores;
    for (auto& e : *r->GetLeaderboardUserScoreList()) scores.push_back(e.score);
    EXPECT_EQ(scores, (std::vector<int>{150, 109, 107, 105})) << "the player's own entry is among them";

    // A limit of 0 means no limit: five friends with a score and the player make six.
    auto all = Done(am->GetTopFriendScores("song|1", 0));
    EXPECT_EQ(all->GetLeaderboardUserScoreList()->size(), 6u) << "friends without an entry are missing";
    auto cancelled = am->GetTopFriendScores("song|1", 4);
    // Cancelled before anything is run. The request must still finish, as a failure, or waiting
    // for it would not end well.
    cancelled->Cancel();
    EXPECT_EQ(Done(cancelled)->GetErrorCode(), ErrorCode::FAILURE);
}

}  // namespace
}  // namespace accountstest
