/*
 * An int leaf that can be subscribed to; writing the stored number again is silent.
 */
#pragma once
#include "shell/binding/ContextBoundValue.h"

class ContextBoundInt : public ContextBoundValue<int> {
public:
    using ContextBoundValue<int>::ContextBoundValue;
};
