/*
 * Hands the value to a new bound leaf and leaves this leaf unchanged.
 */
#include "shell/binding/ContextString.h"

#include "shell/binding/ContextBoundString.h"

std::shared_ptr<ContextBase> ContextString::Add(std::string_view key, IContextBindable* bindable) {
    auto bound = std::make_shared<ContextBoundString>(data);
    return bound->Add(key, bindable);
}
