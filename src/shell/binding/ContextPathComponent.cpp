#include "shell/binding/ContextPathComponent.h"

DG_REGISTER_COMPONENT(ContextPathComponent)

void ContextPathComponent::SetPath(std::string value) {
    path = std::move(value);
    fullContextDirty = true;
    RefreshContext();
}

std::string ContextPathComponent::GenerateFullContextPath() {
    if (!path.empty() && path.front() == '/') return path;
    return Combine(ContextComponent::GenerateFullContextPath(), path);
}

void ContextPathComponent::RefreshContext() {
    // Linked path components can listen to each other; a change goes round once.
    if (notifying) return;
    notifying = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{notifying};
    OnContextChanged.Invoke();
}
