/*
 * A float leaf that can be subscribed to; writing NaN over NaN counts as a change.
 */
#pragma once
#include "shell/binding/ContextBoundValue.h"

class ContextBoundFloat : public ContextBoundValue<float> {
public:
    using ContextBoundValue<float>::ContextBoundValue;
};
