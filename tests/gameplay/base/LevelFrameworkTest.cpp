// The level framework: item adoption, the frame walk with deletion and spawning, templates
// by path, pointer forwarding, results, and the sample level.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "flow/Game.h"
#include "gameplay/base/LevelGeneric.h"
#include "gameplay/base/LevelItemGeneric.h"
#include "gameplay/sample/Level.h"
#include "support/FlowRig.h"

namespace {

// The log lives in a function static, so it lasts for the whole test run and all tests share it.
// SetUp clears it, and Drain empties it between checks.
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

class TestLevel;

// Its overrides write "label.Step" to the shared log, so a test can compare the exact order of
// calls. It overrides both the fixed and the late step, which is why StepsOf reports both for it.
class TestItem : public Base::LevelItemGeneric<TestLevel, TestItem> {
    DG_COMPONENT("FlowTest.Item")
public:
    std::string label = "item";
    // Runs inside the level's walk, after the update has been logged. Tests use it to delete or
    // spawn items while the list is being stepped.
    std::function<void(TestItem*)> onUpdate;
    template <class V>
    void Fields(V& v) {
        // The key under which a template's JSON sets the label: {"type": "FlowTest.Item", "label":
        // "box"} gives an item that logs "box.Begin".
        v("label", label);
    }
    void BeginLevel() override {
        LevelItemGeneric::BeginLevel();
        Calls().push_back(label + ".Begin");
    }
    void EndLevel() override {
        LevelItemGeneric::EndLevel();
        Calls().push_back(label + ".End");
    }
    void UpdateLevel(float) override {
        Calls().push_back(label + ".Update");
        if (onUpdate) onUpdate(this);
    }
    void FixedUpdateLevel(float) override { Calls().push_back(label + ".Fixed"); }
    void LateUpdateLevel(float) override { Calls().push_back(label + ".Late"); }
    void ProcessPointerDown(const engine::PointerEventData&) override { Calls().push_back(label + ".Down"); }
};

class TestLevel : public Base::LevelGeneric<TestLevel, TestItem> {
    DG_COMPONENT("FlowTest.Level")
public:
    // The log line is written before the base cleans up and records whether the game still counted
    // as running at that moment. With no Game instance it reads "not running".
    void Cleanup() override {
        Game* g = Game::Instance();
        Calls().push_back(std::string("Cleanup:") + (g && g->IsRunning() ? "running" : "not running"));
        LevelGeneric::Cleanup();
    }
    // These log the forwarded events. Tests call the OnPointer methods and OnDrag instead, and the
    // base decides whether the event gets this far.
    void ProcessPointerDown(const engine::PointerEventData&) override { Calls().push_back("level.Down"); }
    void ProcessPointerUp(const engine::PointerEventData&) override { Calls().push_back("level.Up"); }
    void ProcessDrag(const engine::PointerEventData&) override { Calls().push_back("level.Drag"); }
};

// Items with some of the fixed and late steps, for a level of their own.
class StepLevel;
// Overrides neither the fixed nor the late step, so its step mask is 0 and a level has no reason
// to call it in those walks.
class StepItem : public Base::LevelItemGeneric<StepLevel, StepItem> {
    DG_COMPONENT("FlowTest.StepItem")
public:
    template <class V>
    void Fields(V&) {}
};
class LateStepItem : public StepItem {
    DG_COMPONENT("FlowTest.LateStepItem")
public:
    // Logs the object's name, because StepItem has no label field.
    void LateUpdateLevel(float) override { Calls().push_back(gameObject()->name() + ".Late"); }
};
// Its late step is its base's.
class LateStepChild : public LateStepItem {
    DG_COMPONENT("FlowTest.LateStepChild")
};
// Never registered: nothing is known of its steps.
class UnregisteredStepItem : public StepItem {
public:
    void FixedUpdateLevel(float) override { Calls().push_back(gameObject()->name() + ".Fixed"); }
};
class StepLevel : public Base::LevelGeneric<StepLevel, StepItem> {
    DG_COMPONENT("FlowTest.StepLevel")
};

// StepsOf depends on this registration. The registered StepItem gets 0, while
// UnregisteredStepItem, absent from this list, gets kAllSteps.
DG_REGISTER_COMPONENT(TestItem)
DG_REGISTER_COMPONENT(TestLevel)
DG_REGISTER_COMPONENT(StepItem)
DG_REGISTER_COMPONENT(LateStepItem)
DG_REGISTER_COMPONENT(LateStepChild)
DG_REGISTER_COMPONENT(StepLevel)

class LevelFrameworkTest : public flowtest::FlowRig {
protected:
    // The rig must be set up first, since Make and world are used right after it. The log is
    // cleared because it may still hold calls from an earlier test.
    void SetUp() override {
        FlowRig::SetUp();
        Calls().clear();
        game = Make<Game>("Game");
        scene = world->CreateScene("Level");
    }
    // The label also becomes the object's name. The order of these calls is the order in which the
    // level later adopts the items.
    TestItem* Item(const std::string& label, bool enabled = true) {
        TestItem* t = Make<TestItem>(label, scene);
        t->label = label;
        t->SetEnabled(enabled);
        return t;
    }
    // InitLevel adopts the items already in the scene, so a test creates its items before calling
    // this. RUN is set afterwards because InitLevel alone does not start the running state.
    TestLevel* Begin() {
        level = Make<TestLevel>("TheLevel", scene);
        game->InitLevel(level, false);
        game->SetState(Game::State::RUN);
        return level;
    }
    // Copies the log and then empties it, so each comparison covers just the calls made since the
    // last one.
    std::vector<std::string> Drain() {
        auto c = Calls();
        Calls().clear();
        return c;
    }
    Game* game = nullptr;
    engine::Scene* scene = nullptr;
    TestLevel* level = nullptr;
};

using Strings = std::vector<std::string>;

TEST_F(LevelFrameworkTest, BeginAdoptsEveryActiveEnabledItemInOrder) {
    TestItem* a = Item("a");
    Item("off", false);
    TestItem* b = Item("b");
    // Hidden is the newest root, so back() on the next line finds it. Item x is itself active and
    // enabled; its inactive parent is what keeps it out.
    engine::Object::Create("Hidden", scene)->SetActive(false);
    engine::Object::Create("inactive", scene->GetRootObjects().back())->AddComponent<TestItem>()->label = "x";
    Begin();
    EXPECT_EQ(Drain(), (Strings{"a.Begin", "b.Begin"}));
    ASSERT_EQ(level->GetLevelItems().size(), 2u);
    EXPECT_EQ(a->GetLevel(), level);
    EXPECT_EQ(b->GetLevel(), level);
}

TEST_F(LevelFrameworkTest, AnItemDeletedInItsOwnStepEndsAtTheNextWalk) {
    Item("a");
    TestItem* b = Item("b");
    Item("c");
    // Delete only marks the item. In this same frame b is skipped by the fixed and late steps, yet
    // it still counts in the list.
    b->onUpdate = [](TestItem* self) { self->Delete(); };
    Begin();
    Drain();
    level->UpdateLevel(0.01f);
    level->FixedUpdateLevel(0.02f);
    level->LateUpdateLevel(0.01f);
    EXPECT_EQ(Drain(),
              (Strings{"a.Update", "b.Update", "c.Update", "a.Fixed", "c.Fixed", "a.Late", "c.Late"}));
    EXPECT_EQ(level->GetLevelItems().size(), 3u);  // it keeps its place until the next walk

    // The Ref turns false once the item's object is destroyed, which the raw pointer b could not
    // show.
    engine::Ref<TestItem> ref(b);
    level->UpdateLevel(0.01f);
    EXPECT_EQ(Drain(), (Strings{"a.Update", "b.End", "c.Update"}));
    EXPECT_FALSE(ref);
    EXPECT_EQ(level->GetLevelItems().size(), 2u);
    // A third walk shows that b's End came once and that its place in the list is gone.
    level->UpdateLevel(0.01f);
    EXPECT_EQ(Drain(), (Strings{"a.Update", "c.Update"}));
}

TEST(LevelItemStepsTest, AnItemTypeHasTheFixedAndLateStepsItOrABaseOverrides) {
    const struct {
        // typeid yields objects that last until the program ends, so the table can hold references
        // to them.
        const std::type_info& type;
        uint8_t steps;
    } cases[] = {
        {typeid(TestItem), StepItem::kFixedStep | StepItem::kLateStep},
        {typeid(StepItem), 0},
        {typeid(LateStepItem), StepItem::kLateStep},
        {typeid(LateStepChild), StepItem::kLateStep},
        {typeid(UnregisteredStepItem), StepItem::kAllSteps},
    };
    for (const auto& c : cases) EXPECT_EQ(StepItem::StepsOf(c.type), c.steps) << c.type.name();
}

TEST_F(LevelFrameworkTest, FixedAndLateStepsReachTheItemsThatHaveThemInListOrder) {
    auto* steps = Make<StepLevel>("StepLevel", scene);
    // Items are added by hand, without InitLevel, so the list order is exactly the order of these
    // calls. The unregistered item is called in the late walk too, but its base's late step logs
    // nothing.
    steps->AddItem(Make<LateStepItem>("a", scene));
    steps->AddItem(Make<StepItem>("quiet", scene));
    steps->AddItem(Make<UnregisteredStepItem>("unregistered", scene));
    steps->AddItem(Make<LateStepChild>("b", scene));
    steps->AddItem(Make<LateStepItem>("c", scene));
    steps->FixedUpdateLevel(0.02f);
    steps->LateUpdateLevel(0.01f);
    EXPECT_EQ(Drain(), (Strings{"unregistered.Fixed", "a.Late", "b.Late", "c.Late"}));

    // One that goes leaves the steps too; the others keep their order, and a newcomer comes last.
    engine::Object::Destroy(steps->GetLevelItems().front().Get()->gameObject());
    // This walk is what drops the destroyed "a". It runs before "d" is added, so the expected
    // order shows the step lists after both a removal and an addition.
    steps->UpdateLevel(0.01f);
    steps->AddItem(Make<LateStepItem>("d", scene));
    steps->FixedUpdateLevel(0.02f);
    steps->LateUpdateLevel(0.01f);
    EXPECT_EQ(Drain(), (Strings{"unregistered.Fixed", "b.Late", "c.Late", "d.Late"}));
}

TEST_F(LevelFrameworkTest, AnItemSpawnedDuringTheWalkIsSteppedFromTheNextFrameAfterTheKeptOnes) {
    TestItem* a = Item("a");
    TestItem* b = Item("b");
    Item("c");
    b->Delete();  // b also leaves during the walk that spawns
    Begin();
    b->Delete();
    a->onUpdate = [this](TestItem* self) {
        // The spawned item already has its level when SpawnItem returns, and its Begin has run.
        // That is why "spawned.Begin" appears in the middle of the walk, before b's End.
        TestItem* spawned = level->SpawnItem("Templates/TestItem", nullptr);
        ASSERT_NE(spawned, nullptr);
        EXPECT_EQ(spawned->GetLevel(), level);
        // Clearing the hook keeps the second walk from spawning another item.
        self->onUpdate = nullptr;
    };
    Drain();
    level->UpdateLevel(0.01f);
    EXPECT_EQ(Drain(), (Strings{"a.Update", "spawned.Begin", "b.End", "c.Update"}));
    level->UpdateLevel(0.01f);
    // c moves up into b's place and the spawned item follows it, although it was created during
    // a's turn, before c was stepped.
    EXPECT_EQ(Drain(), (Strings{"a.Update", "c.Update", "spawned.Update"}));
}

TEST_F(LevelFrameworkTest, AnItemWhoseObjectWasDestroyedIsDroppedWithoutEnd) {
    Item("a");
    TestItem* b = Item("b");
    Begin();
    Drain();
    // Destroying the object directly bypasses Delete. The next walk finds the item gone and
    // removes it from the list, and the later EndLevel ends just a.
    engine::Object::Destroy(b->gameObject());
    level->UpdateLevel(0.01f);
    EXPECT_EQ(Drain(), (Strings{"a.Update"}));
    EXPECT_EQ(level->GetLevelItems().size(), 1u);
    level->EndLevel(false);
    EXPECT_EQ(Drain(), (Strings{"a.End"}));
}

TEST_F(LevelFrameworkTest, ResultsDestroyMarkedItemsBeforeTheyReachTheFlowController) {
    TestItem* a = Item("a");
    Item("b");
    Begin();
    a->Delete();
    engine::Ref<TestItem> ref(a);
    Drain();
    level->SetWin();
    // No "a.End" appears: the marked item is destroyed without it. "running" shows that Cleanup
    // came before the game left its running state.
    EXPECT_EQ(Drain(), (Strings{"Cleanup:running"}));
    EXPECT_FALSE(ref);
    EXPECT_TRUE(game->HasWon());
    EXPECT_EQ(game->GetState(), Game::State::RESULT);  // no win or loss screen yet

    // The first result moved the game to RESULT, so it is put back to RUN before a second result
    // can be tried on the same level.
    game->SetState(Game::State::RUN);
    level->SetLose();
    EXPECT_EQ(Drain(), (Strings{"Cleanup:running"}));
    EXPECT_FALSE(game->HasWon());
}

TEST_F(LevelFrameworkTest, ItemResultsGoThroughTheirLevel) {
    TestItem* a = Item("a");
    TestItem* loose = Item("loose");
    Begin();
    // Cutting the link leaves the item alive but with nowhere to send its result, so the game's
    // state must not change.
    loose->SetLevel(nullptr);
    loose->SetWin();  // no level: nothing happens
    EXPECT_EQ(game->GetState(), Game::State::RUN);
    a->SetLose();
    EXPECT_FALSE(game->HasWon());
    EXPECT_EQ(game->GetState(), Game::State::RESULT);  // no win or loss screen yet
}

TEST_F(LevelFrameworkTest, PointerEventsReachTheLevelOnlyWhileItRuns) {
    TestItem* a = Item("a");
    // Made by hand instead of through Begin, so that events can be sent before InitLevel. The
    // later events arrive without the RUN state, so being begun is enough for them to pass.
    level = Make<TestLevel>("TheLevel", scene);
    engine::PointerEventData e;
    level->OnPointerDown(e);
    a->OnPointerDown(e);
    EXPECT_EQ(Drain(), Strings{});
    game->InitLevel(level, false);
    Drain();
    level->OnPointerDown(e);
    level->OnDrag(e);
    level->OnPointerUp(e);
    a->OnPointerDown(e);
    EXPECT_EQ(Drain(), (Strings{"level.Down", "level.Drag", "level.Up", "a.Down"}));
    level->EndLevel(false);
    // Throws away the End calls, so that the last check sees nothing but what the two pointer
    // events cause.
    Drain();
    level->OnPointerDown(e);
    a->OnPointerDown(e);
    EXPECT_EQ(Drain(), Strings{});
}

TEST_F(LevelFrameworkTest, TemplatesComeFromThePathAndAMissStaysCached) {
    namespace fs = std::filesystem;
    fs::create_directories(dir + "/assets/Resources/Prefabs");
    engine::Resources::SetAssetsRoot(dir + "/assets");
    // The temporary stream closes at the end of the statement, so the file is complete before
    // GetTemplate reads it.
    std::ofstream(dir + "/assets/Resources/Prefabs/Box.json")
        << R"({"objects": [{"name": "Box", "components": [{"type": "FlowTest.Item", "label": "box"}]}]})";
    Begin();
    level->SetTemplatePath("Prefabs");
    EXPECT_NE(level->GetTemplate("Box"), nullptr);
    // Both calls must give the same pointer, so the template is loaded once and then kept.
    EXPECT_EQ(level->GetTemplate("Box"), level->GetTemplate("Box"));
    EXPECT_EQ(level->GetTemplate("Late"), nullptr);
    std::ofstream(dir + "/assets/Resources/Prefabs/Late.json")
        << R"({"objects": [{"name": "Late", "components": [{"type": "FlowTest.Item", "label": "late"}]}]})";
    EXPECT_EQ(level->GetTemplate("Late"), nullptr);  // for the level's life
    EXPECT_EQ(level->SpawnItem("Late", nullptr), nullptr);

    // A plain object is not adopted; an item at a pose is.
    engine::Object* box = level->SpawnObject("Box", nullptr);
    ASSERT_NE(box, nullptr);
    // The object does carry a TestItem, but SpawnObject leaves its level null. SpawnItem below
    // sets it.
    EXPECT_EQ(box->GetComponent<TestItem>()->GetLevel(), nullptr);
    TestItem* placed = level->SpawnItem("Box", {1, 2, 3}, engine::Quat(), nullptr);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->transform().position(), engine::Vec3(1, 2, 3));
    EXPECT_EQ(placed->GetLevel(), level);

    level->RegisterTemplateGroup("boxes", "Box");
    level->RegisterTemplateGroup("boxes", "Box");
    // Both entries in the group are Box, so the random choice cannot affect the outcome. An
    // unknown group gives null.
    EXPECT_NE(level->SpawnRandomGroupItem("boxes", nullptr), nullptr);
    EXPECT_EQ(level->SpawnRandomGroupItem("none", nullptr), nullptr);

    // The remembered miss belongs to one level. A new level with the same path finds Late.json,
    // which exists by now.
    TestLevel* fresh = Make<TestLevel>("Fresh", scene);
    fresh->SetTemplatePath("Prefabs");
    EXPECT_NE(fresh->GetTemplate("Late"), nullptr);
}

TEST_F(LevelFrameworkTest, SampleLevelWithNoTimeWinsInItsFirstSteppedFrame) {
    engine::Scene* loaded = world->LoadScene("SampleLevel");
    ASSERT_NE(loaded, nullptr);
    auto* sample = loaded->GetRootObjects()[0]->GetComponent<Sample::Level>();
    ASSERT_NE(sample, nullptr);
    game->InitLevel(sample, false);
    EXPECT_EQ(sample->GetLevelItems().size(), 1u);  // the disabled item stays out
    game->SetState(Game::State::RUN);
    // A step of zero seconds is enough to win, so the level must check its time even when none has
    // passed.
    sample->UpdateLevel(0);  // the level start's first step
    EXPECT_TRUE(game->HasWon());
    EXPECT_EQ(game->GetState(), Game::State::RESULT);  // no win or loss screen yet
}

TEST_F(LevelFrameworkTest, SampleLevelWinsOnceItsTimeHasPassed) {
    Sample::Level* sample = Make<Sample::Level>("Sample", scene);
    sample->totalTime = 0.1f;
    game->InitLevel(sample, false);
    game->SetState(Game::State::RUN);
    Frame(9);  // the first frame of a world has no time: 80 ms
    EXPECT_EQ(game->GetState(), Game::State::RUN);
    game->PauseGame();  // a paused level's time stands still
    Frame(20);
    EXPECT_EQ(game->GetState(), Game::State::RUN);
    game->ResumeGame();
    // This frame brings the played time to 90 ms, still under 100. The two after it reach 110,
    // past the limit, so the result does not hang on how ten float additions round.
    Frame(1);
    EXPECT_EQ(game->GetState(), Game::State::RUN);
    Frame(2);
    EXPECT_EQ(game->GetState(), Game::State::RESULT);  // no win or loss screen yet
    EXPECT_TRUE(game->HasWon());
}

}  // namespace
