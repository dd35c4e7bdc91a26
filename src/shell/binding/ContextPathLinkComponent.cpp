/*
 * Builds the path from the linked component; with no link, or a link to itself, it falls back to
 * the inherited rule.
 */
#include "shell/binding/ContextPathLinkComponent.h"

DG_REGISTER_COMPONENT(ContextPathLinkComponent)

std::string ContextPathLinkComponent::GenerateFullContextPath() {
    ContextPathComponent* target = link.Get();
    if (!target || target == this) return ContextPathComponent::GenerateFullContextPath();
    if (!path.empty() && path.front() == '/') return path;
    SetParentContext(target);
    return Combine(target->FullContextPath(), path);
}
