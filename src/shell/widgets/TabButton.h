#pragma once
// One tab of a TabGroup: a tap selects it in its group while it is enabled. Showing it
// activates its linked panel and raises OnActive; hiding deactivates the panel and raises
// OnDeactive. The background image is its own object's unless the template names one.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Multicast.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIImage.h"

class TabGroup;

class TabButton : public engine::Component, public engine::IPointerClickHandler {
    DG_COMPONENT("TabButton")
public:
    engine::Ref<TabGroup> tabGroup;
    // Shown while the tab is active; may be absent.
    engine::Ref<engine::Object> linkPanel;
    engine::Ref<engine::UIImage> background;
    engine::Multicast<> OnActive;
    engine::Multicast<> OnDeactive;
    bool isEnabled = true;

    template <class V>
    void Fields(V& v) {
        Component::Fields(v);
        v("tabGroup", tabGroup);
        v("linkPanel", linkPanel);
        v("background", background);
        v("isEnabled", isEnabled);
    }

    void Awake() override;

    void OnPointerClick(engine::UIPointerEventData& eventData) override;
    virtual void SetVisible(bool value);
    virtual void SetBackground(std::shared_ptr<engine::Sprite> sprite);
    virtual void SetBackgroundColor(engine::Color color);
    // Whether taps select the tab (this hides the component's own enable switch, which
    // tabs never use).
    void SetEnabled(bool value) { isEnabled = value; }
};
