#pragma once
// An on/off control: a click flips it; its graphic (a check mark) shows while it is
// on. In a ToggleGroup, turning one on turns the others off. onValueChanged is told
// the new value whenever it changes; SetIsOnWithoutNotify and sets to the value it
// already has tell nobody.
#include "engine/core/Multicast.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/Selectable.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
    DG_COMPONENT("Toggle")
public:
    Ref<Graphic> graphic;
    Multicast<bool> onValueChanged;

    template <class V>
    void Fields(V& v) {
        Selectable::Fields(v);
        v("isOn", isOn_);
        v("graphic", graphic);
        v("group", group_);
    }

    void OnEnable() override;
    void OnDisable() override;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    ToggleGroup* group() const { return group_.Get(); }
    void SetGroup(ToggleGroup* g);

    void OnPointerClick(UIPointerEventData& eventData) override;

private:
    void Set(bool on, bool notify);
    void ShowState();
    bool isOn_ = false;
    Ref<ToggleGroup> group_;
};

}  // namespace engine
