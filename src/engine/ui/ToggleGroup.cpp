/*
 * Keeps the list of toggles that exclude one another and switches the others off when one turns
 * on. Toggles register themselves when enabled and report through NotifyToggleOn; the changes made
 * here go back through their setters, which consult the group again.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace engine {

DG_REGISTER_COMPONENT(ToggleGroup)

std::vector<Toggle*> ToggleGroup::toggles() const {
    std::vector<Toggle*> out;
    for (const auto& r : toggles_)
        if (Toggle* t = r.Get()) out.push_back(t);
    return out;
}

void ToggleGroup::RegisterToggle(Toggle* t) {
    for (const auto& r : toggles_)
        if (r.Get() == t) return;
    toggles_.push_back(Ref<Toggle>(t));
}

void ToggleGroup::UnregisterToggle(Toggle* t) {
    // References whose toggle no longer exists are dropped in the same pass.
    toggles_.erase(std::remove_if(toggles_.begin(), toggles_.end(),
                                  [&](const Ref<Toggle>& r) { return !r.Get() || r.Get() == t; }),
                   toggles_.end());
}

void ToggleGroup::NotifyToggleOn(Toggle* on, bool notify) {
    // Walks a copy of the list, so a listener that registers or unregisters toggles does not
    // disturb the loop.
    for (Toggle* t : toggles()) {
        if (t == on || !t->isOn()) continue;
        if (notify)
            t->SetIsOn(false);
        else
            t->SetIsOnWithoutNotify(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    for (Toggle* t : toggles())
        if (t->isOn()) return true;
    return false;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : toggles())
        if (t->isOn()) out.push_back(t);
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    bool old = allowSwitchOff;
    // Otherwise Toggle::Set would turn the last one back on.
    allowSwitchOff = true;
    for (Toggle* t : toggles()) {
        if (notify)
            t->SetIsOn(false);
        else
            t->SetIsOnWithoutNotify(false);
    }
    allowSwitchOff = old;
}

void ToggleGroup::EnsureValidState() {
    auto all = toggles();
    // Registration order decides: the first toggle is switched on, or the first one already on is
    // kept.
    if (!allowSwitchOff && !AnyTogglesOn() && !all.empty()) all[0]->SetIsOn(true);
    auto on = ActiveToggles();
    if (on.size() > 1) NotifyToggleOn(on[0]);
}

}  // namespace engine
