// The embedded cloud database: reads and writes through an app signed in as a user, the
// access rules, ordered and limited queries, and refused paths.
#include "OnlineTestSupport.h"
#include "engine/online/LocalNodeStore.h"

namespace onlinetest {
namespace {

class LocalDatabaseTest : public OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        OpenCloud();
        uid = SignIn(cloud->DefaultApp(), "100001");
        ASSERT_EQ(uid.size(), 28u);
    }
    CloudApp& db() { return cloud->DefaultApp(); }
    Database& data() { return cloud->DefaultApp().database(); }

    Task<Done> Put(const std::string& path, const std::string& json) {
        return Wait(data().SetRawJsonValue(path, json));
    }
    std::string Get(const std::string& path) {
        auto t = Wait(data().GetValue(path));
        EXPECT_TRUE(t.IsCompleted()) << path << ": " << t.Error();
        return t.IsCompleted() ? t.Result().GetRawJsonValue() : "<faulted>";
    }
    std::vector<std::string> Ordered(const std::string& path, const std::string& child, int limit) {
        auto t = Wait(data().GetOrderedChildren(path, child, limit));
        EXPECT_TRUE(t.IsCompleted()) << t.Error();
        std::vector<std::string> keys;
        if (t.IsCompleted())
            for (auto& c : t.Result().Children()) keys.push_back(c.Key());
        return keys;
    }

    std::string uid;
};

TEST_F(LocalDatabaseTest, ARecordReadsBackAsWrittenWithIntegersExactTo53Bits) {
    const std::string path = "users/" + uid;
    ASSERT_TRUE(
        Put(path, R"({"v":1,"c":250,"s":[1,4503599627370496,9007199254740991],"a":null,"ac":-1,"r":false})")
            .IsCompleted());
    EXPECT_EQ(Get(path), R"({"ac":-1,"c":250,"r":false,"s":[1,4503599627370496,9007199254740991],"v":1})");
    // Integral doubles are integers: the game's 53-bit bitmaps never come back as 4.5e15.
    ASSERT_TRUE(Put(path + "/s", "[1.0, 4.503599627370496e15, 9.007199254740992e15]").IsCompleted());
    EXPECT_EQ(Get(path + "/s"), "[1,4503599627370496,9007199254740992]");
    auto t = Wait(data().GetValue(path + "/s/1"));
    ASSERT_TRUE(t.IsCompleted());
    EXPECT_TRUE(t.Result().Value().is_number_integer());
    EXPECT_EQ(t.Result().Value().get<int64_t>(), int64_t(1) << 52);

    ASSERT_TRUE(Wait(data().SetValue(path + "/n", "text \"quoted\"")).IsCompleted());
    auto n = Wait(data().GetValue(path + "/n"));
    EXPECT_EQ(n.Result().ValueAsText(), "text \"quoted\"");
    EXPECT_FALSE(Wait(data().GetValue(path + "/missing")).Result().Exists());
}

TEST_F(LocalDatabaseTest, NullsAreDroppedAnEmptyValueDeletesAndEmptyParentsVanish) {
    const std::string path = "users/" + uid;
    ASSERT_TRUE(Put(path, R"({"a":{"b":{"c":1}},"k":2})").IsCompleted());
    ASSERT_TRUE(Put(path + "/a/b", R"({"c":null})").IsCompleted());
    EXPECT_EQ(Get(path), R"({"k":2})") << "a/b emptied, so a/b and a vanish";
    ASSERT_TRUE(Wait(data().RemoveValue(path + "/k")).IsCompleted());
    EXPECT_EQ(Get(path), "");
    ASSERT_TRUE(Put(path + "/x/y", "5").IsCompleted());
    ASSERT_TRUE(Put(path + "/x/y/z", "6").IsCompleted());  // a value in the way becomes an object
    EXPECT_EQ(Get(path), R"({"x":{"y":{"z":6}}})");
    ASSERT_TRUE(Put(path, "{}").IsCompleted());
    EXPECT_EQ(Get(path), "");
}

TEST_F(LocalDatabaseTest, RefusedPathsAndValuesAreFaultedAndNothingIsWritten) {
    ASSERT_TRUE(Put("users/" + uid, R"({"c":1})").IsCompleted());
    struct Case {
        const char* name;
        Task<Done> (*write)(Database&, const std::string& uid);
    };
    const Case cases[] = {
        {"an empty id", [](Database& d, const std::string&) { return d.SetRawJsonValue("users/", "{}"); }},
        {"an empty segment", [](Database& d, const std::string& u) { return d.RemoveValue("users//" + u); }},
        {"a dot", [](Database& d, const std::string& u) { return d.SetValue("users/" + u + "/a.b", "x"); }},
        {"brackets", [](Database& d, const std::string& u) { return d.RemoveValue("users/" + u + "[0]"); }},
        {"a control character",
         [](Database& d, const std::string& u) { return d.RemoveValue("users/" + u + "\t"); }},
        {"the root", [](Database& d, const std::string&) { return d.RemoveValue(""); }},
        {"not JSON",
         [](Database& d, const std::string& u) { return d.SetRawJsonValue("users/" + u, "{c:2}"); }},
        {"a bad key in the value",
         [](Database& d, const std::string& u) { return d.SetRawJsonValue("users/" + u, R"({"c.d":2})"); }},
    };
    for (const Case& c : cases) {
        auto t = Wait(c.write(data(), uid));
        EXPECT_TRUE(t.IsFaulted()) << c.name;
        EXPECT_FALSE(t.Error().empty()) << c.name;
    }
    for (const char* bad : {"users/", "users//x", "a.b"})
        EXPECT_TRUE(Wait(data().GetValue(bad)).IsFaulted()) << bad;
    EXPECT_TRUE(Wait(data().GetOrderedChildren("user-scores/b", "", 5)).IsFaulted());
    EXPECT_TRUE(Wait(data().GetOrderedChildren("user-scores/b", "s", 0)).IsFaulted());
    EXPECT_EQ(Get("users/" + uid), R"({"c":1})");
}

// Scores of a board under many users: the rules let each user write only their own entry,
// so the board is filled through users signed in one after another on the second app.
class OrderedQueryTest : public LocalDatabaseTest {
protected:
    // Writes `entry` as the score entry of a fresh user; that user's id.
    std::string Entry(const std::string& board, const std::string& entry) {
        CloudApp& other = cloud->App(Cloud::kSecondaryApp);
        std::string id = SignIn(other, std::to_string(200000 + next++));
        auto t = Wait(other.database().SetRawJsonValue("user-scores/" + board + "/" + id, entry));
        EXPECT_TRUE(t.IsCompleted()) << t.Error();
        return id;
    }
    int next = 0;
};

TEST_F(OrderedQueryTest, ChildrenComeOrderedByTheChildAndLimitedToTheLast) {
    // name -> entry; the expected ascending order of the whole board follows.
    const std::vector<std::pair<std::string, std::string>> entries = {
        {"str", R"({"s":"9"})"},
        {"obj", R"({"s":{"x":1}})"},
        {"big", R"({"s":9007199254740992})"},
        {"t", R"({"s":true})"},
        {"f", R"({"s":false})"},
        {"none", R"({"n":"no score"})"},
        {"ten", R"({"s":10})"},
        {"tenB", R"({"s":10.0})"},
        {"half", R"({"s":0.5})"},
        {"neg", R"({"s":-3})"},
        {"leaf", "7"},
    };
    std::map<std::string, std::string> idOf;
    for (auto& [name, entry] : entries) idOf[name] = Entry("Song|1", entry);
    auto byName = [&](std::vector<std::string> names) {
        std::vector<std::string> ids;
        for (auto& n : names) ids.push_back(idOf[n]);
        return ids;
    };
    // Missing children first (in key order), then false, true, numbers, strings, objects; ties by key.
    std::vector<std::string> nulls = byName({"none", "leaf"});
    std::sort(nulls.begin(), nulls.end());
    std::vector<std::string> tens = byName({"ten", "tenB"});
    std::sort(tens.begin(), tens.end());
    std::vector<std::string> all = nulls;
    for (auto& id : byName({"f", "t", "neg", "half"})) all.push_back(id);
    all.insert(all.end(), tens.begin(), tens.end());
    for (auto& id : byName({"big", "str", "obj"})) all.push_back(id);
    ASSERT_EQ(all.size(), entries.size());

    for (int limit : {1, 3, 9, 10, 11, 50}) {
        SCOPED_TRACE(limit);
        std::vector<std::string> want(all.end() - std::min<long>(limit, long(all.size())), all.end());
        EXPECT_EQ(Ordered("user-scores/Song|1", "s", limit), want);
    }
    auto top = Wait(data().GetOrderedChildren("user-scores/Song|1", "s", 2));
    ASSERT_TRUE(top.IsCompleted());
    EXPECT_EQ(top.Result().ChildrenCount(), 2u);
    EXPECT_EQ(top.Result().Children().back().GetRawJsonValue(), R"({"s":{"x":1}})");
}

TEST_F(OrderedQueryTest, TheTopOfABigBoardIsReadThroughTheIndexAlone) {
    // Entries written straight into the file: 600 users are too many to sign in one by one.
    cloud->file()->Post([](LocalCloudFile& f) {
        for (int i = 0; i < 600; i++)
            f.nodes().Write({"user-scores", "Big|0", "user" + std::to_string(i)},
                            Json{{"s", (i * 7919) % 600}, {"n", "p" + std::to_string(i)}});
        f.nodes().Write({"user-scores", "Big|0", "noscore"}, Json{{"n", "x"}});
    });
    auto keys = Ordered("user-scores/Big|0", "s", 3);
    // The highest scores: 599, 598, 597 (i * 7919 mod 600 takes every value below 600 once).
    ASSERT_EQ(keys.size(), 3u);
    LocalNodeStore::QueryCost cost;
    cloud->file()->Post([&](LocalCloudFile& f) { cost = f.nodes().LastQueryCost(); });
    cloud->file()->Flush();
    EXPECT_EQ(cost.fullScanSteps, 0) << "no query walks the whole collection";
    EXPECT_EQ(cost.sorts, 0) << "the index gives the order";
    auto t = Wait(data().GetOrderedChildren("user-scores/Big|0", "s", 3));
    std::vector<int> scores;
    for (auto& c : t.Result().Children()) scores.push_back(c.Child("s").Value().get<int>());
    EXPECT_EQ(scores, (std::vector<int>{597, 598, 599}));
    // The entry without a score only shows once the limit reaches past every scored entry.
    EXPECT_EQ(Ordered("user-scores/Big|0", "s", 601).front(), "noscore");
    cloud->file()->Post([&](LocalCloudFile& f) { cost = f.nodes().LastQueryCost(); });
    cloud->file()->Flush();
    EXPECT_EQ(cost.sorts, 0);
}

// Who may read and write what. `self` is the signed-in user, `other` another user, and
// `fb` the Facebook identity the signed-in user holds ("100001", from SetUp).
TEST_F(LocalDatabaseTest, TheRulesKeepEachUsersRecordsTheirOwn) {
    CloudApp& second = cloud->App(Cloud::kSecondaryApp);
    const std::string other = SignIn(second, "100002");
    ASSERT_FALSE(other.empty());
    ASSERT_TRUE(Wait(second.database().SetRawJsonValue("users/" + other, R"({"c":9})")).IsCompleted());
    ASSERT_TRUE(
        Wait(second.database().SetRawJsonValue("user-friends/" + other + "/x", R"({"s":4})")).IsCompleted());
    ASSERT_TRUE(
        Wait(second.database().SetRawJsonValue("user-scores/B|0/" + other, R"({"s":5})")).IsCompleted());
    ASSERT_TRUE(Wait(second.database().SetValue("facebook-users/100002", other)).IsCompleted());

    struct Case {
        std::string path;
        bool read, write;
    };
    const std::vector<Case> cases = {
        {"users/" + uid, true, true},
        {"users/" + uid + "/c", true, true},
        {"users/" + other, false, false},
        {"users/" + other + "/c", false, false},
        {"users", false, false},
        {"user-friends/" + uid + "/f1", true, true},
        {"user-friends/" + other, false, false},
        {"user-scores/B|0/" + uid, true, true},
        {"user-scores/B|0/" + other, true, false},
        {"user-scores/B|0", true, false},
        {"user-scores", false, false},
        {"facebook-users/100001", true, true},
        {"facebook-users/100002", true, false},
        {"facebook-users", false, false},
        {"elsewhere/" + uid, false, false},
    };
    for (const Case& c : cases) {
        auto r = Wait(data().GetValue(c.path));
        EXPECT_EQ(r.IsCompleted(), c.read) << "read " << c.path << ": " << r.Error();
        if (!c.read) {
            EXPECT_EQ(r.Error(), "Permission denied") << c.path;
        }
        auto w = Wait(data().SetRawJsonValue(c.path, R"({"s":1})"));
        EXPECT_EQ(w.IsCompleted(), c.write) << "write " << c.path << ": " << w.Error();
        if (!c.write) {
            EXPECT_EQ(w.Error(), "Permission denied") << c.path;
        }
        auto q = Wait(data().GetOrderedChildren(c.path, "s", 5));
        EXPECT_EQ(q.IsCompleted(), c.read) << "query " << c.path;
    }
    // What the other user wrote is as it was.
    auto again = Wait(second.database().GetValue("users/" + other));
    EXPECT_EQ(again.Result().GetRawJsonValue(), R"({"c":9})");
    EXPECT_EQ(Wait(second.database().GetValue("facebook-users/100002")).Result().ValueAsText(), other);

    // Signed out, nothing is readable.
    db().auth().SignOut();
    EXPECT_EQ(Wait(data().GetValue("user-scores/B|0")).Error(), "Permission denied");
    EXPECT_EQ(Wait(data().GetValue("users/" + uid)).Error(), "Permission denied");
}

// A sign-in leaves reads behind it (the provider's remembered account, the user's row); they
// must not hold the file's log open, or every later write would be kept in it for the run.
TEST_F(LocalDatabaseTest, TheWriteLogIsFoldedIntoTheFileAsWritesGoOn) {
    const std::string big(200 * 1024, 'x');
    for (int i = 0; i < 40; i++)
        ASSERT_TRUE(
            Wait(data().SetValue("users/" + uid + "/blob" + std::to_string(i % 4), big)).IsCompleted());
    std::error_code ec;
    const auto wal = std::filesystem::file_size(cloud->file()->Path() + "-wal", ec);
    ASSERT_FALSE(ec) << ec.message();
    // 8 MB written; the log is folded in at about 4 MB and then reused from its start.
    EXPECT_LT(wal, 6u << 20);
}

TEST_F(LocalDatabaseTest, ProvokedFailuresEndTheNextRequests) {
    data().faults().FailNext("disk on fire");
    data().faults().CancelNext();
    auto failed = Wait(data().GetValue("users/" + uid));
    auto cancelled = Wait(data().SetValue("users/" + uid + "/n", "x"));
    auto fine = Wait(data().GetValue("users/" + uid + "/n"));
    EXPECT_TRUE(failed.IsFaulted());
    EXPECT_EQ(failed.Error(), "disk on fire");
    EXPECT_TRUE(cancelled.IsCanceled());
    ASSERT_TRUE(fine.IsCompleted());
    EXPECT_FALSE(fine.Result().Exists()) << "the cancelled write was not done";
}

TEST_F(LocalDatabaseTest, RequestsAnswerInTheOrderTheyWereMade) {
    std::vector<std::string> order;
    auto w = data().SetValue("users/" + uid + "/n", "first");
    auto r = data().GetValue("users/" + uid + "/n");
    w.ContinueWith([&](const Task<Done>&) { order.push_back("write"); });
    r.ContinueWith([&](const Task<DataSnapshot>& t) { order.push_back("read " + t.Result().ValueAsText()); });
    Wait(r);
    world->Tick();
    EXPECT_EQ(order, (std::vector<std::string>{"write", "read first"}));
}

}  // namespace
}  // namespace onlinetest
