/*
 * Writes the gain into the coin text and fires the animator's "Show" trigger, skipping whichever
 * is absent.
 */
#include "screens/hud/CoinAddDisplay.h"

#include <string>

DG_REGISTER_COMPONENT(CoinAddDisplay)

void CoinAddDisplay::Show(int value) {
    if (engine::Text* t = displayText.Get()) t->SetText("+" + std::to_string(value) + "<sprite index=0>");
    if (engine::Animator* a = animator.Get()) a->SetTrigger("Show");
}
