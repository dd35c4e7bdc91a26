#pragma once
#include "shell/binding/ContextValue.h"

// A plain leaf; the first subscriber turns it into its bound twin.
class ContextInt : public ContextValue<int> {
public:
    using ContextValue<int>::ContextValue;
    // A new ContextBoundInt holding the same value, with the bindable subscribed.
    std::shared_ptr<ContextBase> Add(std::string_view key, IContextBindable* bindable) override;
};
