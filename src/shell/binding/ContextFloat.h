#pragma once
#include "shell/binding/ContextValue.h"

// A plain leaf; the first subscriber turns it into its bound twin.
class ContextFloat : public ContextValue<float> {
public:
    using ContextValue<float>::ContextValue;
    // A new ContextBoundFloat holding the same value, with the bindable subscribed.
    std::shared_ptr<ContextBase> Add(std::string_view key, IContextBindable* bindable) override;
};
