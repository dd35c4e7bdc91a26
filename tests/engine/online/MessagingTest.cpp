// The push messaging stand-in: the token a frame after subscribing, kept across runs, and
// injected messages delivered to the subscribers still there.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/online/Messaging.h"
#include "engine/store/Preferences.h"
#include "support/TempDataFolder.h"

namespace engine::online {
namespace {

class MessagingTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetStderr(false);
        world = std::make_unique<World>(std::make_unique<ManualClock>(1.0 / 60.0));
    }
    void TearDown() override {
        Messaging::Reset();
        world.reset();
        Log::SetStderr(true);
    }
    std::optional<testsupport::TempDataFolder> data{"dg-messaging"};
    std::unique_ptr<World> world;
};

TEST_F(MessagingTest, TheTokenComesAFrameAfterSubscribingAndStaysTheSame) {
    std::vector<std::string> tokens;
    Messaging::Subscribe([&](const std::string& t) { tokens.push_back(t); }, nullptr);
    EXPECT_TRUE(tokens.empty());
    world->Tick();
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_EQ(tokens[0].size(), 64u);
    EXPECT_EQ(Preferences::Shared().GetString(Messaging::kTokenKey), tokens[0]);
    // Another subscriber, and a later run (the store reopened), get the same token.
    Messaging::Subscribe([&](const std::string& t) { tokens.push_back(t); }, nullptr);
    world->Tick();
    const std::string path = data->PreferencesFile();
    Preferences::CloseShared();
    Preferences::OpenShared(path);
    EXPECT_EQ(Messaging::Token(), tokens[0]);
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_EQ(tokens[1], tokens[0]);
    // Another device (a fresh store) has a token of its own.
    data.reset();
    data.emplace("dg-messaging-other");
    EXPECT_NE(Messaging::Token(), tokens[0]);
}

TEST_F(MessagingTest, InjectedMessagesReachTheSubscribersStillThere) {
    std::vector<std::string> first, second;
    const int a =
        Messaging::Subscribe(nullptr, [&](const Messaging::Message& m) { first.push_back(m.from); });
    Messaging::Subscribe(nullptr, [&](const Messaging::Message& m) {
        second.push_back(m.notification ? m.notification->body : "<data only>");
    });
    Messaging::InjectMessage({"sender", Messaging::Notification{"Title", "Body"}, {}});
    EXPECT_TRUE(first.empty());
    world->Tick();
    EXPECT_EQ(first, std::vector<std::string>{"sender"});
    EXPECT_EQ(second, std::vector<std::string>{"Body"});
    // Gone before its delivery: not called.
    Messaging::InjectMessage({"later", std::nullopt, {{"k", "v"}}});
    Messaging::Unsubscribe(a);
    world->Tick();
    EXPECT_EQ(first.size(), 1u);
    EXPECT_EQ(second, (std::vector<std::string>{"Body", "<data only>"}));
    EXPECT_EQ(Messaging::SubscriberCount(), 1u);
}

}  // namespace
}  // namespace engine::online
