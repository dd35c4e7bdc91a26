// The services the Game scene holds, as the scene file sets them up: the application
// object's push event reaches the push registration, and the cross-promotion and the
// bundle queue are there once the application object is initialised.
#include <gtest/gtest.h>

#include "engine/online/Messaging.h"
#include "services/promo/CrossPromo.h"
#include "services/push/FireBaseMgr.h"
#include "support/HeadlessGame.h"

namespace {

using Orvane::SDK::FireBaseMgr;

class GameSceneServicesTest : public testsupport::HeadlessGameTest {
protected:
    GameSceneServicesTest() : HeadlessGameTest("game-scene-services") {}
    void TearDown() override {
        engine::online::Messaging::Reset();
        HeadlessGameTest::TearDown();
    }
};

TEST_F(GameSceneServicesTest, TheApplicationsPushEventStartsThePushRegistration) {
    Context::Init();
    ASSERT_TRUE(platform->world().LoadScene("Game"));
    platform->Tick();
    GameApplication* application = GameApplication::Instance();
    FireBaseMgr* push = FireBaseMgr::Instance();
    ASSERT_TRUE(application && push && Orvane::CrossPromo::Instance());
    ASSERT_TRUE(application->InitFireBaseEvent);
    EXPECT_FALSE(push->IsInitCall());
    application->InitFireBaseEvent->Raise();
    EXPECT_TRUE(push->IsInitCall());
    EXPECT_TRUE(RunUntil([&] { return !push->Token().empty(); }));
    EXPECT_EQ(push->Token(), engine::online::Messaging::Token());

    application->Init();
    EXPECT_FALSE(application->IsDownloadingBundle("demo_song_1"));
    application->DownloadBundle("demo_song_1", "http://127.0.0.1:1/none");
    EXPECT_TRUE(application->IsPendingBundle("demo_song_1"));
}

}  // namespace
