/*
 * Moves between states through two private steps: PopTop takes the top off, and Enter stacks a
 * state and calls its onEnter. The public transitions differ in how many states leave and which
 * hooks those get. An entry whose state has been destroyed is popped like the others, without
 * hooks.
 */
#include "shell/utilities/StateMachine.h"

DG_REGISTER_COMPONENT(Orvane::StateMachine)

namespace Orvane {

IState* StateMachine::CurrentState() const { return stateStack.empty() ? nullptr : stateStack.back().Get(); }

// Needs a non-empty stack. The entry is gone before the caller runs its hooks, so CurrentState()
// inside onExit answers the state below.
IState* StateMachine::PopTop() {
    IState* top = stateStack.back().Get();
    stateStack.pop_back();
    return top;
}

// A null state is stacked and counted too, only without a hook.
void StateMachine::Enter(IState* state) {
    stateStack.emplace_back(state);
    if (state) state->onEnter();
}

void StateMachine::PushState(IState* state, bool suspendCurrState) {
    if (!stateStack.empty() && suspendCurrState) {
        if (IState* top = CurrentState()) top->onSuspend();
    }
    Enter(state);
}

void StateMachine::PopState() {
    if (stateStack.empty()) return;
    if (IState* top = PopTop()) top->onExit();
    if (IState* below = CurrentState()) below->onResume();
}

void StateMachine::SwitchState(IState* state, bool useLoading) {
    while (!stateStack.empty()) {
        if (IState* top = PopTop()) {
            top->onSuspend();
            top->onExit();
        }
    }
    Enter(state);
}

void StateMachine::ReplaceState(IState* state) {
    if (!stateStack.empty()) {
        if (IState* top = PopTop()) {
            top->onSuspend();
            top->onExit();
        }
    }
    Enter(state);
}

void StateMachine::RefreshWithState(IState* state) {
    while (!stateStack.empty()) {
        if (IState* top = PopTop()) top->onExit();
    }
    Enter(state);
}

}  // namespace Orvane
