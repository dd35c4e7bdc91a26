// The driving level in play: steering from drags, hits and misses scored through the level, the
// crash on an obstacle, the revive with its invincibility, the loss, and the win at the end.
#include <gtest/gtest.h>

#include <string>

#include "gameplay/drive/DriveRig.h"
#include "shell/views/UIManager.h"

namespace {

using DriveGame::Car;
using drivetest::DriveRig;
using Music::HitResult;
using P = engine::TouchPhase;

// Play runs with a (silent) song, as in the game: a crash holds the song and with it the clock.
class DrivePlayTest : public DriveRig {
protected:
    void Play(const std::string& notes, const std::string& tracks = "T100,1\n") {
        MakeLevel(Map(notes, tracks));
        level->musicClip = flowtest::ConstantClip(30 * flowtest::kRate, 0.0f);
        Start();
    }
    bool Lost() const { return game->GetState() != Game::State::RUN && !game->HasWon(); }
};

TEST_F(DrivePlayTest, ADragAcrossTheScreenMovesTheTarget20FromWhereTheCarWasAtTouchDown) {
    Play("60000,point,1,0\n");
    ASSERT_FLOAT_EQ(level->GetScreenWidth(), 540);
    input->InjectTouch(0, P::Began, {0, 300});
    Frame();
    EXPECT_FALSE(level->GetSteeringIntent().held);  // a touch down alone does not steer
    input->InjectTouch(0, P::Moved, {54, 900});     // a tenth of the width; the height is ignored
    Frame();
    EXPECT_TRUE(level->GetSteeringIntent().held);
    EXPECT_FLOAT_EQ(level->GetSteeringIntent().targetX, 2);
    EXPECT_FLOAT_EQ(Car()->GetTargetX(), 2);
    input->InjectTouch(0, P::Moved, {-100, 10});
    Frame();
    input->InjectTouch(0, P::Moved, {540, 300});  // the right edge: 20 from the car's x at touch down
    Frame();
    EXPECT_FLOAT_EQ(Car()->GetTargetX(), 20);
    Frame(2);
    EXPECT_FLOAT_EQ(Car()->GetX(), 5);  // held at the road's edge (12 / 2 - 2 / 2)

    input->InjectTouch(0, P::Ended, {540, 300});
    Frame(3);
    EXPECT_FALSE(level->GetSteeringIntent().held);
    EXPECT_FALSE(Car()->IsMoving());
    EXPECT_FLOAT_EQ(Car()->GetX(), 5);

    // A new touch counts from where the car is now.
    input->InjectTouch(0, P::Began, {400, 300});
    Frame();
    input->InjectTouch(0, P::Moved, {400 - 135, 300});
    Frame(3);
    EXPECT_FLOAT_EQ(Car()->GetTargetX(), 0);
    EXPECT_FLOAT_EQ(Car()->GetX(), 0);
}

TEST_F(DrivePlayTest, HitsAndMissesAreScoredAndObstaclesPassedByAreNotCounted) {
    // The car keeps to the middle lane: the first and third notes are hit, the second is
    // missed, the obstacle in the left lane is passed, and the last note continues the combo.
    Play("1000,point,1,0\n1500,point,0,0\n2000,point,1,1\n2500,obstacle,0,0\n3000,point,1,0\n");
    ASSERT_TRUE(FrameUntil([&] { return level->GetActiveTargets().empty(); }, 600));
    EXPECT_EQ(level->GetScore(), 100 + 200 + 100);
    EXPECT_EQ(level->GetHitTargetCount(), 3);
    EXPECT_EQ(level->GetMissTargetCount(), 1);
    EXPECT_EQ(level->GetMaxCombo(), 2);
    EXPECT_EQ(level->GetCombo(), 2);
    EXPECT_EQ(level->GetResultCount(HitResult::Good), 3);
    EXPECT_EQ(level->GetResultCount(HitResult::Bad), 1);
    EXPECT_TRUE(Car()->IsRunning());
    EXPECT_GT(Car()->GetThrusterTimer(), 0);  // the last hit lit the thrusters
}

TEST_F(DrivePlayTest, AnObstacleCrashesTheCarAndASecondInTheSameFrameIsIgnored) {
    app->EnableDebugMode();  // the revive is offered
    Play("1000,obstacle,1,0\n1000,obstacle,1,0\n5000,point,1,0\n");
    ASSERT_EQ(Director()->GetActiveCameraName(), "normal");
    ASSERT_TRUE(FrameUntil([&] { return !Car()->IsRunning(); }, 300));
    EXPECT_EQ(Car()->GetState(), Car::State::EXPLODE_INSTANT);
    EXPECT_TRUE(level->IsCrashed());
    EXPECT_TRUE(Targets("Obstacle").empty());  // both resolved in that frame
    EXPECT_EQ(Director()->GetActiveCameraName(), "explode");
    EXPECT_FLOAT_EQ(world->FindObjectOfType<CameraShake>()->shakeAmount,
                    DriveGame::DriveLevel::SHAKE_EXPLODE_AMOUNT);
    EXPECT_EQ(level->GetMusicPauseCount(), 1);
    const double atCrash = level->GetTrackTime();

    Seconds(1.05);  // the explosion plays out: the offer is made once
    EXPECT_EQ(level->reviveOffers, 1);
    EXPECT_EQ(Car()->GetState(), Car::State::WAIT_RESPAWN);
    EXPECT_DOUBLE_EQ(level->GetTrackTime(), atCrash);  // the clock stood still
    EXPECT_EQ(game->GetState(), Game::State::RUN);

    level->OnRevive();
    EXPECT_EQ(Director()->GetActiveCameraName(), "revive");
    EXPECT_EQ(Car()->GetState(), Car::State::RESPAWN);
    ASSERT_TRUE(FrameUntil([&] { return Car()->IsRunning(); }, 200));
    // Back to the camera of before the crash, not to "explode" as a second crash would have
    // left it.
    EXPECT_EQ(Director()->GetActiveCameraName(), "normal");
    EXPECT_FALSE(level->IsCrashed());
    EXPECT_TRUE(level->IsInvincible());
    EXPECT_EQ(level->GetMusicPauseCount(), 0);
    Frame(2);
    EXPECT_GT(level->GetTrackTime(), atCrash);
}

TEST_F(DrivePlayTest, ARevivedCarIsInvincibleFor2Seconds) {
    app->EnableDebugMode();
    // Crash at 1 s; the obstacle at 2 s comes within the invincibility, the one at 4 s after it.
    Play("1000,obstacle,1,0\n2000,obstacle,1,0\n2500,point,1,0\n4000,obstacle,1,0\n");
    ASSERT_TRUE(FrameUntil([&] { return level->reviveOffers == 1; }, 400));
    level->OnRevive();
    ASSERT_TRUE(FrameUntil([&] { return Car()->IsRunning(); }, 200));
    const double revivedAt = level->GetTrackTime();
    EXPECT_NEAR(level->GetInvincibleTime(), 2, 0.011);

    ASSERT_TRUE(FrameUntil([&] { return level->GetTrackTime() > 2.7; }, 300));
    EXPECT_TRUE(Car()->IsRunning());  // the second obstacle was hit, but caused no crash
    EXPECT_EQ(Targets("Obstacle").size(), 1u);
    EXPECT_EQ(level->GetHitTargetCount(), 1);
    EXPECT_TRUE(level->IsInvincible());

    ASSERT_TRUE(FrameUntil([&] { return !level->IsInvincible(); }, 300));
    EXPECT_NEAR(level->GetTrackTime() - revivedAt, 2, 0.03);
    EXPECT_FLOAT_EQ(level->GetInvincibleTime(), 0);
    ASSERT_TRUE(FrameUntil([&] { return !Car()->IsRunning(); }, 300));  // the last obstacle crashes
    EXPECT_NEAR(level->GetTrackTime(), 4, 0.05);
}

TEST_F(DrivePlayTest, ACrashIsLostWithoutARewardVideoOrWhenTheReviveIsRefused) {
    // No reward video and no debug mode: lost once the explosion has played out, no offer.
    Play("1000,obstacle,1,0\n5000,point,1,0\n");
    ASSERT_TRUE(FrameUntil([&] { return !Car()->IsRunning(); }, 300));
    Seconds(0.9);
    EXPECT_EQ(game->GetState(), Game::State::RUN);
    // Stopped at the loss: what the flow controller does after it is not this level's.
    EXPECT_TRUE(FrameUntil([&] { return Lost(); }, 20));
    EXPECT_EQ(level->reviveOffers, 0);

    // Offered, and refused.
    TearDown();
    SetUp();
    app->EnableDebugMode();
    Play("1000,obstacle,1,0\n5000,point,1,0\n");
    ASSERT_TRUE(FrameUntil([&] { return level->reviveOffers == 1; }, 400));
    EXPECT_EQ(game->GetState(), Game::State::RUN);
    level->OnReviveFailed();
    EXPECT_TRUE(Lost());

    // Offered through a view manager that has no revive screen to show: refused.
    TearDown();
    SetUp();
    app->EnableDebugMode();
    Make<UIManager>("UI");
    Play("1000,obstacle,1,0\n5000,point,1,0\n");
    level->standInReviveScreen = false;
    ASSERT_TRUE(FrameUntil([&] { return !Car()->IsRunning(); }, 300));
    EXPECT_TRUE(FrameUntil([&] { return Lost(); }, 110));
}

TEST_F(DrivePlayTest, TheWinFollows4sAfterTheLastTargetIsResolved) {
    Play("1000,point,1,0\n1400,point,0,0\n");
    // Every note is placed at the start, but the targets are still on the road.
    Frame();
    EXPECT_FALSE(level->HasEndedMap());
    ASSERT_TRUE(FrameUntil([&] { return level->HasEnded(); }, 400));
    EXPECT_TRUE(level->GetActiveTargets().empty());
    EXPECT_TRUE(app->PlayedLevel());
    Frame();
    EXPECT_EQ(Director()->GetActiveCameraName(), "outro");

    // In the fade-out a drag steers toward the middle.
    input->InjectTouch(0, P::Began, {100, 300});
    Frame();
    input->InjectTouch(0, P::Moved, {500, 300});
    Frame();
    EXPECT_FLOAT_EQ(Car()->GetTargetX(), 0);

    Seconds(3.8);
    EXPECT_EQ(game->GetState(), Game::State::RUN);
    Seconds(0.2);
    EXPECT_TRUE(game->HasWon());
    EXPECT_NE(game->GetState(), Game::State::RUN);
}

}  // namespace
