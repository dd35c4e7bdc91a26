/*
 * Sets the text between clearing the opposite trigger and firing its own; a missing animator or
 * text is skipped without stopping the other.
 */
#include "shell/texts/ConversationText.h"

DG_REGISTER_COMPONENT(ConversationText)

void ConversationText::Show(const std::string& textId) {
    engine::Animator* a = animator.Get();
    if (a) a->ResetTrigger("Hide");
    if (ContextTextMeshProUGUI* t = textContext.Get()) t->SetText("[/s." + textId + "]");
    if (a) a->SetTrigger("Show");
}

void ConversationText::Hide() {
    if (engine::Animator* a = animator.Get()) {
        a->ResetTrigger("Show");
        a->SetTrigger("Hide");
    }
}
