#pragma once
#include "shell/binding/ContextValue.h"

// A plain leaf; the first subscriber turns it into its bound twin.
class ContextString : public ContextValue<std::string> {
public:
    using ContextValue<std::string>::ContextValue;
    // A new ContextBoundString holding the same value, with the bindable subscribed.
    std::shared_ptr<ContextBase> Add(std::string_view key, IContextBindable* bindable) override;
};
