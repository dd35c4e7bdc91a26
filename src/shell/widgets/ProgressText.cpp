/*
 * Writes a capped counter and fires the animator's trigger; a missing text or animator does not
 * stop the other.
 */
#include "shell/widgets/ProgressText.h"

#include <algorithm>
#include <string>

#include "engine/core/Object.h"

DG_REGISTER_COMPONENT(ProgressText)

void ProgressText::Awake() { animator = engine::Ref<engine::Animator>(GetComponent<engine::Animator>()); }

void ProgressText::Show() { gameObject()->SetActive(true); }

void ProgressText::Hide() { gameObject()->SetActive(false); }

// Only the upper end is capped: (7, 5) shows "5/5", (-1, 5) shows "-1/5".
void ProgressText::SetText(int value, int maxValue) {
    if (engine::Text* t = text.Get())
        t->SetText(std::to_string(std::min(value, maxValue)) + "/" + std::to_string(maxValue));
    if (engine::Animator* a = animator.Get()) a->SetTrigger("Show");
}
