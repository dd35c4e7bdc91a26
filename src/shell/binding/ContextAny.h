#pragma once
// A leaf of any kind of value (nothing included); compared by ContextObject equality.
#include "shell/binding/ContextValue.h"

// A plain leaf; the first subscriber turns it into its bound twin.
class ContextAny : public ContextValue<ContextObject> {
public:
    using ContextValue<ContextObject>::ContextValue;
    // A new ContextBoundAny holding the same value, with the bindable subscribed.
    std::shared_ptr<ContextBase> Add(std::string_view key, IContextBindable* bindable) override;
};
