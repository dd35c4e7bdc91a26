// Push registration against a fake service: the token sent once, whichever of the token and
// the user id comes first, started by the application object's push event, messages passed
// on by their body, and a token that never appears whole in the log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/online/Messaging.h"
#include "services/ServiceRig.h"
#include "services/push/FireBaseMgr.h"
#include "shell/orvane/JsonRecord.h"

namespace {

using engine::online::Messaging;
using Orvane::SDK::FireBaseMgr;

constexpr const char* kPath = "/api/player/push/registration";

class PushRegistrationTest : public servicestest::ServiceRig {
protected:
    void SetUp() override {
        ServiceRig::SetUp();
        server.Reply(kPath, 200, "{}", "application/json");
        engine::Object* host = engine::Object::Create("FireBaseMgr");
        pushListener = host->AddComponent<BasicEventListener>();
        pushEvent = std::make_shared<BasicEvent>();
        pushListener->Event = pushEvent;
        pushEvent->RegisterListener(pushListener);
        push = host->AddComponent<FireBaseMgr>();
        push->pushEventListener = engine::Ref<BasicEventListener>(pushListener);
        push->SetDeviceInfo(&*device);
        push->MessageNotifyEvent = std::make_shared<StringEvent>();
        auto* bodies = engine::Object::Create("Bodies")->AddComponent<StringEventListener>();
        push->MessageNotifyEvent->RegisterListener(bodies);
        bodies->Response.Add([this](const std::string& body) { messages.push_back(body); });
        world->Tick();  // the manager's first frame: it listens to the push event from here on
    }
    void TearDown() override {
        Messaging::Reset();
        ServiceRig::TearDown();
    }
    // Frames for a while, as the game would run them, polling the client.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine::HttpClient::Shared().Poll();
            world->Tick();
        }
    }
    ::testing::AssertionResult WaitFor(const std::function<bool()>& done) {
        return loopback::PollUntil(engine::HttpClient::Shared(), done, [&] { world->Tick(); });
    }

    std::shared_ptr<BasicEvent> pushEvent;
    BasicEventListener* pushListener = nullptr;
    FireBaseMgr* push = nullptr;
    std::vector<std::string> messages;
};

TEST_F(PushRegistrationTest, ATokenBeforeTheUserIdIsSentOnceTheIdComes) {
    engine::LogCapture log;
    pushEvent->Raise();
    push->OnInitializeFireBaseMessenger();  // a second start: still one registration
    ASSERT_TRUE(WaitFor([&] { return !push->Token().empty(); }));
    Frames(10);
    EXPECT_EQ(server.Count(kPath), 0u);

    push->SetupInfo(info, "user-7");
    push->SetupInfo(info, "someone-else");  // only the first counts
    ASSERT_TRUE(WaitFor([&] { return push->IsRegistered(); }));
    Frames(10);
    ASSERT_EQ(server.Count(kPath), 1u);
    const loopback::Seen seen = server.Last();
    EXPECT_EQ(seen.Header("Orvane-Token"), "T0KEN-secret");
    EXPECT_EQ(seen.Header("Content-Type"), "application/json");
    EXPECT_EQ(seen.body,
              R"({"token":")" + Messaging::Token() +
                  R"(","platform":"FCM","ovUid":"user-7","bundleId":"com.orvane.drivegame","country":")" +
                  device->Country() + R"("})");
    EXPECT_FALSE(log.Contains(push->Token()));
}

TEST_F(PushRegistrationTest, WithoutATokenNothingIsSentAndAFailureIsNotRetried) {
    push->SetupInfo(info, "user-7");
    push->OnInitializeFireBaseMessenger();  // started, but nobody asked for the token
    Frames(30);
    EXPECT_EQ(server.Count(kPath), 0u);

    server.Reply(kPath, 500, "down", "text/plain");
    push->InitFirebaseDelegate();
    ASSERT_TRUE(WaitFor([&] { return server.Count(kPath) == 1; }));
    Frames(30);
    EXPECT_EQ(server.Count(kPath), 1u);
    EXPECT_FALSE(push->IsRegistered());
}

TEST_F(PushRegistrationTest, MessagesArePassedOnByTheirBody) {
    push->InitFirebaseDelegate();
    push->InitFirebaseDelegate();  // one subscription, not two
    engine::LogCapture log;
    Messaging::InjectMessage({"maker", Messaging::Notification{"New song", "Try the new song"}, {}});
    Messaging::InjectMessage({"maker", std::nullopt, {{"kind", "silent"}}});
    ASSERT_TRUE(WaitFor([&] { return log.Contains("[OnMessageReceived]"); }));
    EXPECT_EQ(messages, std::vector<std::string>{"Try the new song"});
}

TEST(PushTokenMask, ALogLineShowsTheStartAndTheLengthOnly) {
    const std::string token(64, 'f');
    EXPECT_EQ(FireBaseMgr::MaskToken("abcdef" + token.substr(6)), "abcdef... (64 characters)");
    // A short token shows at most a quarter of itself.
    EXPECT_EQ(FireBaseMgr::MaskToken("abcdefgh"), "ab... (8 characters)");
    EXPECT_EQ(FireBaseMgr::MaskToken(""), "... (0 characters)");
}

}  // namespace
