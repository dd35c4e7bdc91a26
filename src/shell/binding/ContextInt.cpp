/*
 * Copies the value into a bound leaf; later writes must go to the returned leaf to reach the
 * subscriber.
 */
#include "shell/binding/ContextInt.h"

#include "shell/binding/ContextBoundInt.h"

std::shared_ptr<ContextBase> ContextInt::Add(std::string_view key, IContextBindable* bindable) {
    auto bound = std::make_shared<ContextBoundInt>(data);
    return bound->Add(key, bindable);
}
