#pragma once
// A row of tabs of which at most one is active: the active tab's background takes
// tabActiveColor and its panel shows; the others take tabInactiveColor and hide theirs.
// activeTabButtonId is -1 when no tab is active.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

class TabButton;

class TabGroup : public engine::Component {
    DG_COMPONENT("TabGroup")
public:
    std::vector<engine::Ref<TabButton>> tabButtons;
    engine::Color tabActiveColor = engine::Color::White();
    engine::Color tabInactiveColor = engine::Color::White();
    int activeTabButtonId = -1;
    // Told the index of every new selection (-1 included).
    std::function<void(int)> OnSelect;

    template <class V>
    void Fields(V& v) {
        Component::Fields(v);
        v("tabButtons", tabButtons);
        v("tabActiveColor", tabActiveColor);
        v("tabInactiveColor", tabInactiveColor);
        v("activeTabButtonId", activeTabButtonId);
    }

    // The tab set in the template shows from the first frame.
    void Start() override;

    // Nothing when id is already active; otherwise the old tab goes inactive, tab id
    // (when 0 or more) active, and OnSelect(id) is told.
    void SelectTab(int id);
    // A disabled tab ignores taps; code can still select it.
    void SetTabEnabled(int id, bool value);
    // Destroys every tab button's object and forgets them; no tab is active.
    void Reset();
    // A tap on one of the buttons: selects its index, or -1 for a button not in the group.
    void OnTabSelected(TabButton* button);
    void SetTabActive(int id);
    void SetTabInactive(int id);

private:
    TabButton* Button(int id) const;
};
