#pragma once
// One state of a StateMachine: a scene component whose guiMain object is shown
// while the state is entered or resumed and hidden while it is suspended or left.
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace Orvane {

class IState : public engine::Component {
    DG_COMPONENT("IState")
public:
    // The scene object that shows this state.
    engine::Ref<engine::Object> guiMain;

    template <class V>
    void Fields(V& v) {
        v("guiMain", guiMain);
    }

    virtual void onSuspend();
    virtual void onResume();
    virtual void onEnter();
    virtual void onExit();

private:
    void ShowGui(bool shown);
};

}  // namespace Orvane
