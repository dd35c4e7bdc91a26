/*
 * Checks which calls a stack of states gets from StateMachine, in what order, and which state
 * panels are visible afterwards. RecordingState notes its object's name and the hook in the shared
 * Calls() list, then passes on to the base hook. The tests clear that list just before the step of
 * interest and compare it whole, so a missing, extra or misplaced call fails. The last test is
 * about something else: the Instance() lookup of a state type built on IStateOf.
 */
#include <functional>
#include <string>
#include <vector>

#include "ShellWorldTest.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "shell/utilities/IStateOf.h"
#include "shell/utilities/StateMachine.h"

using engine::Object;
using engine::Ref;
using Orvane::IState;
using Orvane::StateMachine;

namespace {

std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// Entries are built from the object's name, so entering the state on object "A" leaves
// "A.onEnter".
class RecordingState : public IState {
    DG_COMPONENT("TestRecordingState")
public:
    void onSuspend() override {
        Calls().push_back(name() + ".onSuspend");
        IState::onSuspend();
    }
    void onResume() override {
        Calls().push_back(name() + ".onResume");
        IState::onResume();
    }
    void onEnter() override {
        Calls().push_back(name() + ".onEnter");
        IState::onEnter();
    }
    void onExit() override {
        Calls().push_back(name() + ".onExit");
        IState::onExit();
    }
};

class MenuState : public Orvane::IStateOf<MenuState> {
    DG_COMPONENT("TestMenuState")
};

DG_REGISTER_COMPONENT(RecordingState)
DG_REGISTER_COMPONENT(MenuState)

class StateMachineTest : public shelltest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Calls().clear();
        machine = Object::Create("Machine")->AddComponent<StateMachine>();
        a = MakeState("A");
        b = MakeState("B");
        c = MakeState("C");
    }
    RecordingState* MakeState(const std::string& n) {
        auto* s = Object::Create(n)->AddComponent<RecordingState>();
        Object* gui = Object::Create(n + "Gui");
        // Starts hidden, so a panel found active later was shown by a state change and not by its
        // creation.
        gui->SetActive(false);
        s->guiMain = Ref<Object>(gui);
        return s;
    }
    // Reads guiMain without a check, so it suits only states that came from MakeState.
    static bool Shown(RecordingState* s) { return s->guiMain->activeSelf(); }
    StateMachine* machine = nullptr;
    RecordingState *a = nullptr, *b = nullptr, *c = nullptr;
};

TEST_F(StateMachineTest, PushSuspendsOnRequestAndPopResumesTheOneBelow) {
    // The flag speaks of the state already on top, not of the one being pushed. Here the stack is
    // empty, so true suspends nothing; the next push suspends A, and pushing C with false leaves B
    // shown.
    machine->PushState(a, true);
    machine->PushState(b, true);
    machine->PushState(c, false);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"A.onEnter", "A.onSuspend", "B.onEnter", "C.onEnter"}));
    EXPECT_EQ(machine->Count(), 3);
    EXPECT_EQ(machine->CurrentState(), c);
    EXPECT_FALSE(Shown(a));
    EXPECT_TRUE(Shown(b)) << "pushed over without suspending";
    EXPECT_TRUE(Shown(c));

    Calls().clear();
    machine->PopState();
    machine->PopState();
    // B gets onResume although it was never suspended, so a state's onResume has to cope with a
    // state that is already showing.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"C.onExit", "B.onResume", "B.onExit", "A.onResume"}));
    EXPECT_FALSE(Shown(c));
    EXPECT_TRUE(Shown(a));

    Calls().clear();
    machine->PopState();
    machine->PopState();  // empty: nothing happens
    EXPECT_EQ(Calls(), std::vector<std::string>{"A.onExit"});
    EXPECT_EQ(machine->Count(), 0);
    EXPECT_EQ(machine->CurrentState(), nullptr);
}

TEST_F(StateMachineTest, SwitchReplaceAndRefreshLeaveStatesInTheirOwnWays) {
    struct Case {
        const char* name;
        std::function<void(StateMachine*, IState*)> op;
        std::vector<std::string> calls;
        int count;
    };
    // Each case starts with A below B. Switch suspends and exits both from the top down, Refresh
    // exits both without suspending, and Replace touches only B, which leaves A and C and a count
    // of 2.
    const Case cases[] = {
        {"Switch",
         [](StateMachine* m, IState* s) { m->SwitchState(s, true); },
         {"B.onSuspend", "B.onExit", "A.onSuspend", "A.onExit", "C.onEnter"},
         1},
        {"Replace",
         [](StateMachine* m, IState* s) { m->ReplaceState(s); },
         {"B.onSuspend", "B.onExit", "C.onEnter"},
         2},
        {"Refresh",
         [](StateMachine* m, IState* s) { m->RefreshWithState(s); },
         {"B.onExit", "A.onExit", "C.onEnter"},
         1},
    };
    for (auto& k : cases) {
        // Emptied directly rather than with PopState, so a case does not depend on what the one
        // before it left.
        machine->stateStack.clear();
        machine->PushState(a, false);
        machine->PushState(b, false);
        Calls().clear();
        k.op(machine, c);
        EXPECT_EQ(Calls(), k.calls) << k.name;
        EXPECT_EQ(machine->Count(), k.count) << k.name;
        EXPECT_EQ(machine->CurrentState(), c) << k.name;
    }
    // On an empty stack each simply enters the state.
    for (auto& k : cases) {
        machine->stateStack.clear();
        Calls().clear();
        // With nothing to leave, Replace ends with a count of 1 as well; its 2 above came from A
        // staying underneath.
        k.op(machine, a);
        EXPECT_EQ(Calls(), std::vector<std::string>{"A.onEnter"}) << k.name;
        EXPECT_EQ(machine->Count(), 1) << k.name;
    }
}

TEST_F(StateMachineTest, DestroyedStatesOnTheStackGetNoCalls) {
    machine->PushState(a, false);
    machine->PushState(b, false);
    machine->PushState(c, false);
    Object::Destroy(c->gameObject());
    Object::Destroy(a->gameObject());
    Calls().clear();
    // The entry for c still holds its place on the stack, but a destroyed state is reported as
    // null.
    EXPECT_EQ(machine->CurrentState(), nullptr);
    machine->PopState();  // c, gone
    machine->PopState();  // b; a below is gone
    // The first pop is spent on c, which gets no onExit, yet B below it still resumes. The second
    // exits B and finds only the destroyed A, so nobody resumes.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"B.onResume", "B.onExit"}));
    world->Tick();  // the destroyed ones are freed
    Calls().clear();
    // Two pops out of three entries leave the one for a, whose object is now freed. The switch has
    // to pass over it and enter only B.
    machine->SwitchState(b, false);
    EXPECT_EQ(Calls(), std::vector<std::string>{"B.onEnter"});
}

TEST_F(StateMachineTest, GenericStateInstanceIsItsOwnComponentUntilDestroyedOrQuit) {
    auto* menu = Object::Create("Menu")->AddComponent<MenuState>();
    EXPECT_EQ(MenuState::Instance(), menu);
    world->SendApplicationQuit();
    // Quit alone clears the instance; the Menu object has not been destroyed.
    EXPECT_EQ(MenuState::Instance(), nullptr);

    auto* again = Object::Create("Menu2")->AddComponent<MenuState>();
    EXPECT_EQ(MenuState::Instance(), again);
    Object::Destroy(again->gameObject());
    // There is no Tick before this read, so the destroy mark is enough to clear the instance.
    EXPECT_EQ(MenuState::Instance(), nullptr);
}

}  // namespace
