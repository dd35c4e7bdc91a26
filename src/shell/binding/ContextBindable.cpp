/*
 * Ends the old subscriptions before every re-bind, so a changed template or path leaves none
 * behind; a disposed object or an empty template ends up with none.
 */
#include "shell/binding/ContextBindable.h"

ContextBindable::~ContextBindable() { Context::RemoveContextBinds(binds, this); }

void ContextBindable::Dispose() {
    Context::RemoveContextBinds(binds, this);
    Disposable::Dispose();
}

void ContextBindable::RecreateBinds() {
    Context::RemoveContextBinds(binds, this);
    if (IsDisposed()) return;
    std::string bindString = GetBindString();
    if (bindString.empty()) return;
    Context::SetContextBinds(binds, this, ContextBindRoot(), ContextBindPath(), bindString);
}
