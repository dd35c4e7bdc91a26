// The REST client of a realtime JSON-tree database, against a fake service on the loopback
// address: what it sends, how it reads the answers, refusals, and a service that never answers.
// The Debian cpp-httplib library is built with these options; the header must agree.
#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_OPENSSL_SUPPORT
#endif
#ifndef CPPHTTPLIB_ZLIB_SUPPORT
#define CPPHTTPLIB_ZLIB_SUPPORT
#endif
#ifndef CPPHTTPLIB_BROTLI_SUPPORT
#define CPPHTTPLIB_BROTLI_SUPPORT
#endif
#include <httplib.h>

#include <atomic>
#include <map>
#include <mutex>

#include "OnlineTestSupport.h"

namespace onlinetest {
namespace {

using Clock = std::chrono::steady_clock;

// One request as the server took it in, path and query already decoded. The tests compare these
// copies after the handler has returned, and a header that was not sent is kept as an empty
// string.
struct Seen {
    std::string method, path, query, authorization, contentType, body;
};

// Runs the real HttpClient against an httplib server in the same process. The handler works on the
// server's threads while the test body runs on the main one, so what they share goes through mu_
// or is atomic.
class RestDatabaseTest : public OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        // One handler serves all three methods and picks its reply by path alone, so a canned 401
        // for a path answers a read and a write alike.
        auto handle = [this](const httplib::Request& req, httplib::Response& res) {
            std::string query;
            // httplib keeps the parameters sorted by key, so this text does not depend on the
            // order in which the client sent them: limitToLast comes before orderBy.
            for (auto& [k, v] : req.params) query += (query.empty() ? "" : "&") + k + "=" + v;
            {
                // Recorded before any reply is chosen, so a test can see a request that is never
                // answered. The inner block frees the lock before the hanging loop, which would
                // otherwise block SeenRequests() for as long as it runs.
                std::lock_guard<std::mutex> lock(mu_);
                seen_.push_back({req.method, req.path, query, req.get_header_value("Authorization"),
                                 req.get_header_value("Content-Type"), req.body});
            }
            if (req.path.rfind("/db/hang", 0) == 0) {
                // Holds the connection without a word until the test ends.
                auto until = Clock::now() + std::chrono::seconds(60);
                // TearDown sets released_ to end this early. The 60 second cap lies well beyond
                // the client's own time-out, so it is the client that gives up first.
                while (!released_ && Clock::now() < until)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                return;
            }
            std::lock_guard<std::mutex> lock(mu_);
            auto it = replies_.find(req.path);
            // A path without a canned reply answers null with a success status: a read finds
            // nothing there and a write succeeds.
            if (it == replies_.end()) {
                res.set_content("null", "application/json");
                return;
            }
            res.status = it->second.first;
            res.set_content(it->second.second, "application/json");
        };
        server_.Get(R"(/.*)", handle);
        server_.Put(R"(/.*)", handle);
        server_.Delete(R"(/.*)", handle);
        // The system picks a free port. Binding before the thread starts makes the number known
        // here for the database URL.
        port_ = server_.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port_, 0);
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        auto until = Clock::now() + std::chrono::seconds(5);
        // listen_after_bind() blocks its thread until stop(), so readiness has to be polled for,
        // at most five seconds.
        while (!server_.is_running() && Clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(server_.is_running());

        // The client must exist before OpenCloud(), which hands its raw pointer to the cloud.
        http = std::make_unique<HttpClient>();
        CloudSettings s = Settings();
        // The /db/ prefix is part of the base address: the path users/u arrives at the server as
        // /db/users/u.json.
        s.databaseUrl = "http://127.0.0.1:" + std::to_string(port_) + "/db/";
        OpenCloud(s);
        uid = SignIn(cloud->DefaultApp(), "100001");
        ASSERT_FALSE(uid.empty());
    }
    // The order matters: hanging handlers are let go first, the cloud goes before the client it
    // points to, and the server is stopped before the join, which would otherwise never return.
    // The thread is not joinable if SetUp failed before starting it.
    void TearDown() override {
        released_ = true;
        cloud.reset();
        http.reset();
        server_.stop();
        if (thread_.joinable()) thread_.join();
        OnlineTest::TearDown();
    }
    // The path is the decoded one with /db/ and .json but without the query. A second reply for
    // the same path replaces the first.
    void Reply(const std::string& path, int status, const std::string& body) {
        std::lock_guard<std::mutex> lock(mu_);
        replies_[path] = {status, body};
    }
    std::vector<Seen> SeenRequests() {
        std::lock_guard<std::mutex> lock(mu_);
        return seen_;
    }
    // With nothing recorded this gives an empty Seen, so a comparison fails plainly instead of
    // back() being called on an empty vector.
    Seen Last() {
        auto all = SeenRequests();
        return all.empty() ? Seen{} : all.back();
    }
    Database& db() { return cloud->DefaultApp().database(); }

    std::string uid;
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<bool> released_{false};
    // Guards seen_ and replies_.
    std::mutex mu_;
    std::vector<Seen> seen_;
    std::map<std::string, std::pair<int, std::string>> replies_;
};

TEST_F(RestDatabaseTest, AReadAsksForThePathsJsonWithTheUsersToken) {
    Reply("/db/user-scores/Song|1 x/" + uid + ".json", 200, R"({"s":12,"n":"Me","p":"","t":1.0})");
    auto t = Wait(db().GetValue("user-scores/Song|1 x/" + uid));
    ASSERT_TRUE(t.IsCompleted()) << t.Error();
    EXPECT_EQ(t.Result().GetRawJsonValue(), R"({"n":"Me","p":"","s":12,"t":1})");
    EXPECT_EQ(t.Result().Key(), uid);
    Seen s = Last();
    EXPECT_EQ(s.method, "GET");
    EXPECT_EQ(s.path, "/db/user-scores/Song|1 x/" + uid + ".json")
        << "keys go percent-encoded, the server decodes";
    EXPECT_EQ(s.authorization, "Bearer " + cloud->DefaultApp().auth().CurrentSession().token);

    // Nothing there.
    auto none = Wait(db().GetValue("users/" + uid));
    ASSERT_TRUE(none.IsCompleted());
    EXPECT_FALSE(none.Result().Exists());

    // Signed out, no token goes.
    cloud->DefaultApp().auth().SignOut();
    // Only the header matters here: this server checks no token and answers in any case.
    Wait(db().GetValue("users/" + uid));
    EXPECT_EQ(Last().authorization, "");
}

TEST_F(RestDatabaseTest, AnOrderedQueryIsAnsweredByTheServiceAndReadInDatabaseOrder) {
    // The service's JSON object carries no order, and this one ignores the limit.
    Reply("/db/user-scores/B|0.json", 200, R"({"u3":{"s":30},"u1":{"s":10},"u2":{"s":30},"u4":{"n":"x"}})");
    // In database order the board is u4 (no score), u1 (10), then u2 and u3 (both 30, tie broken
    // by key). The last three of these are u1, u2, u3.
    auto t = Wait(db().GetOrderedChildren("user-scores/B|0", "s", 3));
    ASSERT_TRUE(t.IsCompleted()) << t.Error();
    std::vector<std::string> keys;
    for (auto& c : t.Result().Children()) keys.push_back(c.Key());
    EXPECT_EQ(keys, (std::vector<std::string>{"u1", "u2", "u3"}));
    EXPECT_EQ(t.Result().ChildrenCount(), 3u);
    Seen s = Last();
    EXPECT_EQ(s.path, "/db/user-scores/B|0.json");
    // The quotes belong to the value: the child's name is sent as a JSON string.
    EXPECT_EQ(s.query, "limitToLast=3&orderBy=\"s\"");
}

TEST_F(RestDatabaseTest, WritesPutTheValueInTreeFormAndEmptyValuesDelete) {
    struct Case {
        const char* name;
        std::function<Task<Done>(Database&, const std::string&)> write;
        std::string method, body;
    };
    // In tree form an array becomes an object keyed by index and nulls are dropped. A value with
    // nothing left after that goes out as a DELETE without a body.
    const Case cases[] = {
        {"raw JSON",
         [](Database& d, const std::string& u) {
             return d.SetRawJsonValue("users/" + u, R"({"v":1.0,"s":[4.503599627370496e15],"a":null})");
         },
         "PUT", R"({"s":{"0":4503599627370496},"v":1})"},
        {"a string",
         [](Database& d, const std::string&) { return d.SetValue("facebook-users/100001", "me \"x\""); },
         "PUT", R"("me \"x\"")"},
        {"nothing left",
         [](Database& d, const std::string& u) { return d.SetRawJsonValue("users/" + u, R"({"a":null})"); },
         "DELETE", ""},
        {"a removal", [](Database& d, const std::string& u) { return d.RemoveValue("users/" + u); }, "DELETE",
         ""},
    };
    for (const Case& c : cases) {
        auto t = Wait(c.write(db(), uid));
        EXPECT_TRUE(t.IsCompleted()) << c.name << ": " << t.Error();
        Seen s = Last();
        EXPECT_EQ(s.method, c.method) << c.name;
        EXPECT_EQ(s.body, c.body) << c.name;
        EXPECT_EQ(s.contentType, c.method == "PUT" ? "application/json" : "") << c.name;
    }
}

TEST_F(RestDatabaseTest, RefusalsAndBadAnswersFaultWithReadableTexts) {
    Reply("/db/users/other.json", 401, R"({"error":"Permission denied"})");
    Reply("/db/users/broken.json", 500, "oops");
    Reply("/db/users/garbled.json", 200, "{not json");
    EXPECT_EQ(Wait(db().GetValue("users/other")).Error(), "Permission denied");
    EXPECT_EQ(Wait(db().SetValue("users/other", "x")).Error(), "Permission denied");
    EXPECT_EQ(Wait(db().GetValue("users/broken")).Error(), "Database request failed: HTTP 500");
    EXPECT_NE(Wait(db().GetValue("users/garbled")).Error().find("unreadable"), std::string::npos);
}

TEST_F(RestDatabaseTest, RefusedPathsAreNeverSent) {
    const size_t before = SeenRequests().size();
    EXPECT_TRUE(Wait(db().SetRawJsonValue("users/", "{}")).IsFaulted());
    EXPECT_TRUE(Wait(db().RemoveValue("users//x")).IsFaulted());
    EXPECT_TRUE(Wait(db().GetOrderedChildren("user-scores/a#b", "s", 5)).IsFaulted());
    // About 100 ms of polling gives a request that was wrongly queued the time to reach the server
    // and be counted.
    for (int i = 0; i < 20; i++) {
        http->Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(SeenRequests().size(), before);
}

TEST_F(RestDatabaseTest, AServiceThatNeverAnswersFaultsAtTheFifteenSecondTimeOut) {
    const auto start = Clock::now();
    auto t = Wait(db().GetValue("hang/forever"), 60);
    const double took = std::chrono::duration<double>(Clock::now() - start).count();
    ASSERT_TRUE(t.IsFaulted());
    EXPECT_NE(t.Error().find("Database request failed"), std::string::npos) << t.Error();
    // The lower bound leaves a second of slack under the time-out. The upper one stays below the
    // handler's 60 seconds, so the fault cannot come from the handler letting go.
    EXPECT_GE(took, 14.0);
    EXPECT_LT(took, 45.0);
}

TEST_F(RestDatabaseTest, RequestsStillOnTheirWayAreCancelledWhenTheCloudCloses) {
    auto t = db().GetValue("hang/long");
    // The request reaches the server before the cloud goes.
    ASSERT_TRUE(RunUntil(*world, http.get(),
                         [&] { return !SeenRequests().empty() && Last().path == "/db/hang/long.json"; }));
    // The handler still holds the connection here, so only the closing of the cloud can end the
    // task.
    cloud.reset();
    world->Tick();
    EXPECT_TRUE(t.IsCanceled());
}

}  // namespace
}  // namespace onlinetest
