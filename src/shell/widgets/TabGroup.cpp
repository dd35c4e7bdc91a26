/*
 * Switches tabs by their index in tabButtons, with -1 for none. A tap enters at OnTabSelected,
 * which finds the button's index and calls SelectTab; that hides the old tab, shows the new one
 * and notifies OnSelect. Start shows the preset tab without that notification.
 */
#include "shell/widgets/TabGroup.h"

#include "engine/core/Object.h"
#include "shell/widgets/TabButton.h"

DG_REGISTER_COMPONENT(TabGroup)

void TabGroup::Start() {
    if (activeTabButtonId >= 0) SetTabActive(activeTabButtonId);
}

TabButton* TabGroup::Button(int id) const {
    // A bad index gives null, which callers treat as nothing to do.
    if (id < 0 || static_cast<size_t>(id) >= tabButtons.size()) return nullptr;
    return tabButtons[static_cast<size_t>(id)].Get();
}

void TabGroup::SetTabActive(int id) {
    if (TabButton* b = Button(id)) {
        b->SetBackgroundColor(tabActiveColor);
        b->SetVisible(true);
    }
}

void TabGroup::SetTabInactive(int id) {
    if (TabButton* b = Button(id)) {
        b->SetBackgroundColor(tabInactiveColor);
        b->SetVisible(false);
    }
}

void TabGroup::SelectTab(int id) {
    if (id == activeTabButtonId) return;
    if (activeTabButtonId >= 0) SetTabInactive(activeTabButtonId);
    if (id >= 0) SetTabActive(id);
    // Stored before the callback, so a handler reading activeTabButtonId sees the new tab.
    activeTabButtonId = id;
    if (OnSelect) OnSelect(id);
}

void TabGroup::SetTabEnabled(int id, bool value) {
    if (TabButton* b = Button(id)) b->SetEnabled(value);
}

void TabGroup::Reset() {
    for (const auto& r : tabButtons)
        if (TabButton* b = r.Get()) engine::Object::Destroy(b->gameObject());
    activeTabButtonId = -1;
    tabButtons.clear();
}

void TabGroup::OnTabSelected(TabButton* button) {
    // A null or unlisted button leaves -1, which deselects the current tab.
    int index = -1;
    for (size_t i = 0; i < tabButtons.size(); i++)
        if (button && tabButtons[i] == button) {
            index = static_cast<int>(i);
            break;
        }
    SelectTab(index);
}
