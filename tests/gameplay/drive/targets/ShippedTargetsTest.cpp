// The shipped target templates: each loads as the shape and trigger it stands for, and
// hitting one plays its pop.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/MeshRenderer.h"
#include "gameplay/drive/targets/BoxTarget.h"
#include "gameplay/drive/targets/Checkpoint.h"
#include "gameplay/drive/targets/MarkerTarget.h"
#include "gameplay/drive/targets/SphereTarget.h"
#include "gameplay/drive/targets/TargetHitLoseTrigger.h"
#include "gameplay/music/Level.h"
#include "support/FlowRig.h"

namespace {

using DriveGame::Target;

class ShippedTargetsTest : public flowtest::FlowRig {
protected:
    void SetUp() override {
        // The rig's own set-up runs first, so the assets root chosen on the next line is the one
        // in force when the test body loads its templates.
        FlowRig::SetUp();
        engine::Resources::SetAssetsRoot(DG_ASSETS_DIR);
        // Cleared after the root has changed, so that no template cached earlier under the same
        // name is handed out in place of the shipped one.
        engine::Resources::ClearCache();
    }
};

TEST_F(ShippedTargetsTest, EachTargetIsItsShapeWithItsTrigger) {
    enum Shape { BOX, SPHERE, MARKER };
    // PLAIN stands for a trigger that is neither of the two special classes: such a row expects
    // both trigger casts below to fail.
    enum Trigger { PLAIN, LOSE, CHECKPOINT };
    struct Case {
        const char* name;
        Shape shape;
        Trigger trigger;
        bool scored;
    };
    const Case cases[] = {
        {"BlockSmall", BOX, PLAIN, true}, {"BlockBig", BOX, PLAIN, true},
        {"LineNode", BOX, PLAIN, true},   {"Tick", SPHERE, PLAIN, true},
        {"Obstacle", BOX, LOSE, false},   {"Checkpoint", MARKER, CHECKPOINT, false},
    };
    auto* level = Make<Music::Level>("Level");
    for (const Case& c : cases) {
        // A fresh capture for each row, so the error count at the end of the loop covers just this
        // template, from loading to the end of its pop.
        engine::LogCapture log;
        auto t = engine::Resources::Load<engine::Template>(std::string("DriveGame/Targets/") + c.name);
        ASSERT_TRUE(t) << c.name;
        engine::Object* o = world->Instantiate(*t);
        ASSERT_TRUE(o) << c.name;
        Target* target = o->GetComponent<Target>();
        ASSERT_TRUE(target) << c.name;
        switch (c.shape) {
            case BOX:
                EXPECT_TRUE(dynamic_cast<DriveGame::BoxTarget*>(target)) << c.name;
                break;
            case SPHERE:
                EXPECT_TRUE(dynamic_cast<DriveGame::SphereTarget*>(target)) << c.name;
                break;
            case MARKER:
                EXPECT_TRUE(dynamic_cast<DriveGame::MarkerTarget*>(target)) << c.name;
                break;
        }
        ASSERT_EQ(target->hitTriggers.size(), 1u) << c.name;
        DriveGame::TargetHitTrigger* trig = target->hitTriggers[0].Get();
        ASSERT_TRUE(trig) << c.name;
        // Compared in both directions: the cast must succeed for the Obstacle row and must give
        // null for the other rows, so a block that loses the game by mistake fails too.
        EXPECT_EQ(dynamic_cast<DriveGame::TargetHitLoseTrigger*>(trig) != nullptr, c.trigger == LOSE)
            << c.name;
        EXPECT_EQ(dynamic_cast<DriveGame::Checkpoint*>(trig) != nullptr, c.trigger == CHECKPOINT) << c.name;
        EXPECT_EQ(target->score > 0, c.scored) << c.name;
        ASSERT_TRUE(target->animator) << c.name;
        engine::Object* model = o->transform().Find("Model")->gameObject();
        ASSERT_TRUE(model->GetComponent<engine::MeshRenderer>()->mesh) << c.name;

        // The hit pops the model away.
        if (c.trigger == PLAIN) {
            // Just the plain rows are hit, since the other triggers report a crash or pay coins.
            // The target joins the level before the hit.
            level->AddItem(target);
            target->Hit();
            // The pop is an animation, so frames must run before its end can be seen: the Model
            // child, not the target's own transform, shrinks to zero.
            Frame(40);
            EXPECT_NEAR(model->transform().localScale().x, 0, 1e-3) << c.name;
        }
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << c.name;
    }
}

}  // namespace
