/*
 * Hands the subscriber to a new node, which the caller must store in this leaf's place.
 */
#include "shell/binding/ContextAny.h"

#include "shell/binding/ContextBoundAny.h"

std::shared_ptr<ContextBase> ContextAny::Add(std::string_view key, IContextBindable* bindable) {
    auto bound = std::make_shared<ContextBoundAny>(data);
    return bound->Add(key, bindable);
}
