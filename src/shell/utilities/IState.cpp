/*
 * Maps the four state callbacks onto guiMain's active flag; an unset or destroyed guiMain is
 * ignored.
 */
#include "shell/utilities/IState.h"

DG_REGISTER_COMPONENT(Orvane::IState)

namespace Orvane {

void IState::onSuspend() { ShowGui(false); }
void IState::onResume() { ShowGui(true); }
void IState::onEnter() { ShowGui(true); }
void IState::onExit() { ShowGui(false); }

void IState::ShowGui(bool shown) {
    if (engine::Object* gui = guiMain.Get()) gui->SetActive(shown);
}

}  // namespace Orvane
