/*
 * Passes taps to the tab's group and carries out what the group decides. A click changes nothing
 * here by itself: the group calls back with SetBackgroundColor and SetVisible.
 */
#include "shell/widgets/TabButton.h"

#include "engine/core/Object.h"
#include "shell/widgets/TabGroup.h"

DG_REGISTER_COMPONENT(TabButton)

void TabButton::Awake() {
    // A background already assigned is kept.
    if (!background) background = engine::Ref<engine::UIImage>(GetComponent<engine::UIImage>());
}

void TabButton::OnPointerClick(engine::UIPointerEventData&) {
    if (!isEnabled) return;
    if (TabGroup* g = tabGroup.Get()) g->OnTabSelected(this);
}

void TabButton::SetVisible(bool value) {
    // The panel switches before the event is raised, so listeners find it in its new state.
    if (engine::Object* panel = linkPanel.Get()) panel->SetActive(value);
    if (value)
        OnActive.Invoke();
    else
        OnDeactive.Invoke();
}

void TabButton::SetBackground(std::shared_ptr<engine::Sprite> sprite) {
    if (engine::UIImage* b = background.Get()) b->SetSprite(std::move(sprite));
}

void TabButton::SetBackgroundColor(engine::Color color) {
    if (engine::UIImage* b = background.Get()) b->SetColor(color);
}
