// The new-version check against a fake service: newer, same and unreadable build numbers,
// failures that leave the check to be repeated, and no second check after a success.
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "services/ServiceRig.h"
#include "services/push/NewVersionChecker.h"

namespace {

using Orvane::SDK::NewVersionChecker;

constexpr const char* kPath = "/api/rc/build";

// The fixture drives one checker against the loopback server. `checker` points at a component
// owned by the world, so it must be replaced whenever its object is destroyed.
class NewVersionCheckerTest : public servicestest::ServiceRig {
protected:
    void SetUp() override {
        ServiceRig::SetUp();
        // The running build is 35, so the replies "36", "35" and "9" stand for newer, same and
        // older. The "9" also catches a comparison of text, in which "9" would sort after "35".
        info.buildNumber = "35";
        checker = engine::Object::Create("NewVersionChecker")->AddComponent<NewVersionChecker>();
    }
    ::testing::AssertionResult RunCheck() {
        // The result of the start is left to the caller to judge by request counts. If a check is
        // already running, the start is refused and the wait below is for that earlier check; if
        // nothing runs, the wait has nothing to wait for.
        checker->StartCheckingNewVersion(info);
        return loopback::PollUntil(
            engine::HttpClient::Shared(), [&] { return !checker->IsChecking(); }, [&] { world->Tick(); });
    }
    NewVersionChecker* checker = nullptr;
};

TEST_F(NewVersionCheckerTest, TheNewestBuildIsComparedWithTheRunningOne) {
    struct Case {
        const char* what;
        int status;
        const char* reply;
        bool checked;
        bool newer;
    };
    // `checked` is true just for the replies with status 200 and a whole number in them. "36b"
    // must not pass as 36, and a 500 with a readable 36 in its body still counts as failed.
    const Case cases[] = {
        {"a newer build", 200, R"({"message":"36"})", true, true},
        {"the same build", 200, R"({"message":"35"})", true, false},
        {"an older build", 200, R"({"message":"9"})", true, false},
        {"not a number", 200, R"({"message":"36b"})", false, false},
        {"an empty message", 200, R"({"message":""})", false, false},
        {"not JSON", 200, "<html>", false, false},
        {"a service error", 500, R"({"message":"36"})", false, false},
        {"another status", 204, "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh checker each time: the one before goes first, so the new one is the instance.
        engine::Object::Destroy(checker->gameObject());
        checker = engine::Object::Create("Checker")->AddComponent<NewVersionChecker>();
        ASSERT_EQ(NewVersionChecker::Instance(), checker);
        server.Reply(kPath, c.status, c.reply, "application/json");
        // The server keeps counting through all the cases, so the test compares with the count
        // just before this check.
        const size_t before = server.Count(kPath);
        ASSERT_TRUE(RunCheck());
        EXPECT_EQ(server.Count(kPath), before + 1);
        EXPECT_EQ(checker->IsNewVersionChecked(), c.checked);
        EXPECT_EQ(checker->HasNewVersionOnStore(), c.newer);
        const loopback::Seen seen = server.Last();
        EXPECT_EQ(seen.body, R"({"bundleId":"com.orvane.drivegame","platform":"android"})");
        EXPECT_EQ(seen.Header("Orvane-Token"), "T0KEN-secret");
    }
}

TEST_F(NewVersionCheckerTest, AFailedCheckCanBeRepeatedASuccessfulOneCannot) {
    server.Reply(kPath, 500, "", "text/plain");
    ASSERT_TRUE(RunCheck());
    server.Reply(kPath, 200, R"({"message":"40"})", "application/json");
    checker->StartCheckingNewVersion(info);
    EXPECT_TRUE(checker->IsChecking());
    checker->StartCheckingNewVersion(info);  // one runs: refused
    ASSERT_TRUE(RunCheck());
    EXPECT_TRUE(checker->HasNewVersionOnStore());
    // Two requests are the failed one and its repeat. The start refused above and the one inside
    // RunCheck both met a running check and sent nothing.
    EXPECT_EQ(server.Count(kPath), 2u);
    // The reset drops the "newer" answer but not the fact that a check succeeded. The next
    // RunCheck therefore sends no request, the count stays at 2 and the answer stays false.
    checker->ResetChecker();
    EXPECT_FALSE(checker->HasNewVersionOnStore());
    ASSERT_TRUE(RunCheck());
    EXPECT_EQ(server.Count(kPath), 2u);
    EXPECT_FALSE(checker->HasNewVersionOnStore());
}

}  // namespace
