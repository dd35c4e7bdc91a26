// The play-level bot drives through the level's steering intent, as the player's drags do, and
// never through the screen: notes in both outer lanes are hit and an obstacle beside a note is passed.
#include <gtest/gtest.h>

#include "gameplay/drive/DriveRig.h"
#include "gameplay/drive/play/SteeringBot.h"

namespace {

using drivetest::DriveRig;
using Music::HitResult;

class SteeringBotTest : public DriveRig {};

TEST_F(SteeringBotTest, TheBotSteersThroughTheIntentWithoutTouchingTheScreen) {
    MakeLevel(Map("1000,point,0,0\n1500,point,2,0\n2000,obstacle,1,0\n2000,point,0,1\n2500,point,2,0\n"));
    level->musicClip = flowtest::ConstantClip(30 * flowtest::kRate, 0.0f);
    Start();
    Make<DriveGame::SteeringBot>("Bot", scene_)->SetLevel(level);
    // What the car follows is what the bot wrote (in this frame or, when the bot stepped after
    // the level, the one before), and no finger is ever on the screen.
    bool followed = true, untouched = true;
    DriveGame::SteeringIntent before = level->GetSteeringIntent();
    ASSERT_TRUE(FrameUntil(
        [&] {
            const DriveGame::SteeringIntent now = level->GetSteeringIntent(), car = Car()->GetSteering();
            auto same = [&](const DriveGame::SteeringIntent& i) {
                return car.held == i.held && car.targetX == i.targetX;
            };
            followed &= same(now) || same(before);
            untouched &= input->touches().empty();
            before = now;
            return level->GetActiveTargets().empty();
        },
        600));
    EXPECT_TRUE(followed);
    EXPECT_TRUE(untouched);
    EXPECT_TRUE(level->GetSteeringIntent().held);
    EXPECT_EQ(level->GetResultCount(HitResult::Good), 4);  // every note, the obstacle passed
    EXPECT_EQ(level->GetMissTargetCount(), 0);
    EXPECT_TRUE(Car()->IsRunning());
}

}  // namespace
