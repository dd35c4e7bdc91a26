#pragma once
// A leaf of any kind of value (nothing included); compared by ContextObject equality.
#include "shell/binding/ContextBoundValue.h"

class ContextBoundAny : public ContextBoundValue<ContextObject> {
public:
    using ContextBoundValue<ContextObject>::ContextBoundValue;
};
