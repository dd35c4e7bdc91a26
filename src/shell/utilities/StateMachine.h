#pragma once
// A stack of states for scene code. The top state is the current one; pushing over
// it may suspend it, popping resumes the one below. States are held by Ref, so a
// state destroyed while stacked reads null and gets no more calls.
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"
#include "shell/utilities/IState.h"
#include "shell/utilities/SingletonMonoBehavior.h"

namespace Orvane {

class StateMachine : public Utilities::SingletonMonoBehavior<StateMachine> {
    DG_COMPONENT("StateMachine")
public:
    // Bottom first; the top is the back.
    std::vector<engine::Ref<IState>> stateStack;

    int Count() const { return static_cast<int>(stateStack.size()); }
    // The top state, or null when the stack is empty.
    IState* CurrentState() const;

    void PushState(IState* state, bool suspendCurrState);
    void PopState();
    // Pops every state (onSuspend, then onExit, top first) and enters state.
    // useLoading has no effect.
    void SwitchState(IState* state, bool useLoading);
    // Pops the top (onSuspend, then onExit) and enters state.
    void ReplaceState(IState* state);
    // Pops every state (onExit only, top first) and enters state.
    void RefreshWithState(IState* state);

private:
    IState* PopTop();
    void Enter(IState* state);
};

}  // namespace Orvane
