// What a hit does: once only, the animation, the light, the triggers in order, the linked
// targets' combo flags; and the triggers of gates (coins) and obstacles (the crash).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/LocalRecord.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Object.h"
#include "gameplay/drive/car/DriveTestLevel.h"
#include "gameplay/drive/targets/BoxTarget.h"
#include "gameplay/drive/targets/Checkpoint.h"
#include "gameplay/drive/targets/LightSourceReceiver.h"
#include "gameplay/drive/targets/MarkerTarget.h"
#include "gameplay/drive/targets/Target.h"
#include "gameplay/drive/targets/TargetHitLoseTrigger.h"
#include "gameplay/music/Level.h"
#include "flow/GameApplication.h"
#include "support/FlowRig.h"

namespace {

using DriveGame::LightSource;
using DriveGame::Target;

// A level that records crashes instead of losing.
class RecordingLevel : public Music::Level {
    DG_COMPONENT("Test.RecordingLevel")
public:
    // The pointers are not owned and serve only for comparing addresses after a hit.
    std::vector<engine::Component*> crashes;
    // Replaces the level's reaction to a crash with a note of who reported it, so a test can count
    // the crashes and go on.
    void CheckRevive(engine::Component* obj) override { crashes.push_back(obj); }
};
DG_REGISTER_COMPONENT(RecordingLevel)

// A trigger that writes its name into a shared log.
class LoggingTrigger : public DriveGame::TargetHitTrigger {
    DG_COMPONENT("Test.LoggingTrigger")
public:
    // Null until the test sets it, and Hit() does not check it: assign the log before the target
    // is hit.
    std::vector<std::string>* log = nullptr;
    std::string tag;
    // A null target leaves its mark in the text, so comparing the log with the bare tags also
    // proves that each trigger was handed a target.
    void Hit(Target* target) override { log->push_back(tag + (target ? "" : " without target")); }
};
DG_REGISTER_COMPONENT(LoggingTrigger)

class TestLighting : public engine::Component, public DriveGame::LightSourceReceiver {
    DG_COMPONENT("Test.Lighting")
public:
    std::vector<LightSource> lights;
    void AddLightSource(const LightSource& s) override { lights.push_back(s); }
    // Registers on Awake and withdraws on OnDestroy. The pair is what lets Instance() turn null
    // once this object is gone.
    void Awake() override { SetInstance(this); }
    void OnDestroy() override { ClearInstance(this); }
};
DG_REGISTER_COMPONENT(TestLighting)

class TargetHitTest : public flowtest::FlowRig {
protected:
    void SetUp() override {
        FlowRig::SetUp();
        level = Make<RecordingLevel>("Level");
    }
    // Makes the component on an object of its own and adds it to the level, so a test can hit it
    // straight away. The default Target will do where a test calls Hit() without asking CheckHit()
    // first.
    template <class T = Target>
    T* Spawn(const char* name = "Target") {
        T* t = Make<T>(name);
        level->AddItem(t);
        return t;
    }
    RecordingLevel* level = nullptr;
};

TEST_F(TargetHitTest, OnlyTheFirstHitActsAndTriggersRunInOrder) {
    std::vector<std::string> log;
    Target* t = Spawn();
    for (const char* tag : {"first", "second"}) {
        auto* trig = t->gameObject()->AddComponent<LoggingTrigger>();
        trig->log = &log;
        trig->tag = tag;
        // The order of insertion is the order the log is compared with below.
        t->hitTriggers.emplace_back(trig);
    }
    // The controller has one state and no transition, so nothing uses up the "Hit" trigger and
    // GetBool can still see it after the hit.
    auto controller = engine::AnimatorController::FromJson(
        R"({"parameters": [{"name": "Hit", "type": "trigger"}], "states": [{"name": "Idle"}]})", "hit.json");
    ASSERT_TRUE(controller);
    auto* animator = t->gameObject()->AddComponent<engine::Animator>();
    animator->SetController(controller);
    t->animator = animator;

    EXPECT_FALSE(t->HasHit());
    t->Hit();
    EXPECT_TRUE(t->HasHit());
    EXPECT_TRUE(animator->GetBool("Hit"));
    // Reset by hand, because the flag left by the first hit would otherwise hide whether the
    // second call set it again.
    animator->ResetTrigger("Hit");
    t->Hit();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
    EXPECT_FALSE(animator->GetBool("Hit")) << "the second call fires nothing";
}

TEST_F(TargetHitTest, HitLightGoesToTheLiveLightingUnlessItIsNone) {
    auto* lighting = Make<TestLighting>("Lighting");
    Target* lit = Spawn();
    lit->hitLight.lightType = LightSource::LightType::AMBIENT;
    lit->hitLight.color = engine::Color(1, 0, 0);
    lit->hitLight.duration = 1;
    Target* dark = Spawn();
    // This target keeps its default hitLight. Exactly one light is expected after both hits, and
    // its red colour shows that it came from the other target.
    dark->Hit();
    lit->Hit();
    ASSERT_EQ(lighting->lights.size(), 1u);
    EXPECT_EQ(lighting->lights[0].color, engine::Color(1, 0, 0));

    // With the lighting gone (between scenes), a hit light is skipped.
    engine::Object::Destroy(lighting->gameObject());
    // A frame is run so that the destruction goes through and OnDestroy withdraws the receiver
    // before Instance() is read.
    Frame();
    EXPECT_EQ(DriveGame::LightSourceReceiver::Instance(), nullptr);
    Target* late = Spawn();
    late->hitLight.lightType = LightSource::LightType::AMBIENT;
    late->Hit();
    EXPECT_TRUE(late->HasHit());
}

TEST_F(TargetHitTest, HittingALinkedTargetClearsTheOthersComboFlag) {
    Target* a = Spawn();
    Target* b = Spawn();
    Target* c = Spawn();
    EXPECT_TRUE(a->GetLinkedTargets().empty());
    // A link goes one way, so each pair takes two calls: a then lists b and c, while b and c each
    // list only a.
    a->AddLinkedTarget(b);
    b->AddLinkedTarget(a);
    a->AddLinkedTarget(c);
    c->AddLinkedTarget(a);
    engine::Object::Destroy(c->gameObject());  // a linked target gone before the hit
    a->Hit();
    EXPECT_FALSE(b->IsEnableCombo());
    // The hit target keeps its own flag: of a linked group, the one hit first still counts for the
    // combo.
    EXPECT_TRUE(a->IsEnableCombo());
    EXPECT_TRUE(a->GetLinkedTargets().empty()) << "the list is dropped";
    // Only the hit target drops its list. The link from b back to a stays.
    ASSERT_EQ(b->GetLinkedTargets().size(), 1u);
    // A new level begins every target with its combo flag set.
    b->BeginLevel();
    EXPECT_TRUE(b->IsEnableCombo());
}

TEST_F(TargetHitTest, ACheckpointGatePaysTheCheckpointCoins) {
    // The level, started on its own, made the application object it needs.
    GameApplication* app = GameApplication::Instance();
    ASSERT_NE(app, nullptr);
    Catalogue cat;
    cat.gameParams.checkpointCoin = 7;
    testsupport::BindLocalRecord();  // the balance lives in the player's record
    app->SetCatalogue(std::move(cat));
    // The balance comes from the record and need not be zero, so the test compares the difference.
    const int before = app->GetCoinAmount();
    auto* gate = Spawn<DriveGame::MarkerTarget>("Gate");
    gate->hitTriggers.emplace_back(gate->gameObject()->AddComponent<DriveGame::Checkpoint>());
    gate->Init({0, 0, 30});
    // The path from 20 to 31 passes the gate at 30, hence Good. CheckHit gives just the verdict,
    // and the effects come from the separate Hit() call.
    ASSERT_EQ(gate->CheckHit({0, 0, 20}, {0, 0, 31}, 2, 2), Music::HitResult::Good);
    gate->Hit();
    // The second call must pay nothing: the balance rises by 7, not 14.
    gate->Hit();
    EXPECT_EQ(app->GetCoinAmount(), before + 7);
}

TEST_F(TargetHitTest, AnObstacleReportsACrashWithItself) {
    auto* obstacle = Spawn<DriveGame::BoxTarget>("Obstacle");
    obstacle->hitTriggers.emplace_back(
        obstacle->gameObject()->AddComponent<DriveGame::TargetHitLoseTrigger>());
    auto* plain = Spawn<DriveGame::BoxTarget>("Block");
    plain->hitTriggers.emplace_back(plain->gameObject()->AddComponent<DriveGame::TargetHitTrigger>());
    plain->Hit();
    EXPECT_TRUE(level->crashes.empty()) << "a plain trigger does nothing";
    obstacle->Hit();
    ASSERT_EQ(level->crashes.size(), 1u);
    // The crash names the obstacle's target component, not the trigger component that sits on the
    // same object.
    EXPECT_EQ(level->crashes[0], obstacle);
}

TEST_F(TargetHitTest, ATargetGoesFiftyUnitsBehindTheCar) {
    auto* drive = Make<drivetest::DriveTestLevel>("Drive");
    drive->runSpeed = 10;
    auto* t = Make<DriveGame::BoxTarget>("Block");
    drive->AddItem(t);
    t->Init({0, 0, 100});
    struct Step {
        double time;  // distance = 10 x time
        bool deleted;
    };
    // With the block at 100 and 10 units per second, time 15 puts the car at 150, exactly 50 past
    // it, and the block stays; 15.01 gives 150.1 and it goes. One target serves all steps, so the
    // deleting step must come last.
    for (const Step& s : {Step{5, false}, Step{15, false}, Step{15.01, true}}) {
        drive->SetTrackTime(s.time);
        t->UpdateLevel(0.01f);
        EXPECT_EQ(t->IsDeleted(), s.deleted) << s.time;
    }
}

}  // namespace
