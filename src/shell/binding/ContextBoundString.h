/*
 * A text leaf that can be subscribed to; comparison is exact, so a change of case notifies.
 */
#pragma once
#include "shell/binding/ContextBoundValue.h"

class ContextBoundString : public ContextBoundValue<std::string> {
public:
    using ContextBoundValue<std::string>::ContextBoundValue;
};
