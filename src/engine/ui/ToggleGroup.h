#pragma once
// Makes its toggles exclusive: at most one is on, and unless allowSwitchOff, one
// always is (the first registered is turned on when none is, and of several on
// only the first stays on).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class Toggle;

class ToggleGroup : public Component {
    DG_COMPONENT("ToggleGroup")
public:
    bool allowSwitchOff = false;

    template <class V>
    void Fields(V& v) {
        v("allowSwitchOff", allowSwitchOff);
    }

    void Start() override { EnsureValidState(); }

    void RegisterToggle(Toggle* t);
    void UnregisterToggle(Toggle* t);
    // t was turned on: turn the others off (telling their listeners when notify).
    void NotifyToggleOn(Toggle* t, bool notify = true);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool notify = true);
    void EnsureValidState();
    std::vector<Toggle*> toggles() const;

private:
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
