/*
 * Copies the value into a bound leaf; this one keeps no subscriber, so the caller must use the
 * returned leaf from then on.
 */
#include "shell/binding/ContextFloat.h"

#include "shell/binding/ContextBoundFloat.h"

std::shared_ptr<ContextBase> ContextFloat::Add(std::string_view key, IContextBindable* bindable) {
    auto bound = std::make_shared<ContextBoundFloat>(data);
    return bound->Add(key, bindable);
}
