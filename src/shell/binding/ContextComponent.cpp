/*
 * Works out a component's place in the binding tree on demand: asking for a dirty path finds the
 * nearest path component, listens to its change event and caches the result. When that event
 * fires, the cache is marked dirty before the refresh, so that the refresh reads the new path.
 * Destroying the component ends the listening.
 */
#include "shell/binding/ContextComponent.h"

#include "engine/core/Object.h"
#include "shell/binding/ContextPathComponent.h"

// Path components marked destroyed are passed over, so one on its way out no longer supplies the
// path.
ContextPathComponent* ContextComponent::FindParentPathComponent() const {
    for (engine::Object* o = gameObject(); o; o = o->parent())
        for (ContextPathComponent* p : o->GetComponents<ContextPathComponent>())
            if (static_cast<const ContextComponent*>(p) != this && !p->IsMarkedDestroyed()) return p;
    return nullptr;
}

ContextPathComponent* ContextComponent::ParentContext() const { return parentContext.Get(); }

// With parent "a.b", the path "c" gives "a.b.c", an empty path gives "a.b", and "/c" comes back
// unchanged with its slash.
std::string ContextComponent::Combine(const std::string& parentPath, const std::string& path) {
    if (!path.empty() && path.front() == '/') return path;
    if (path.empty()) return parentPath;
    if (parentPath.empty()) return path;
    return parentPath + "." + path;
}

std::string ContextComponent::GenerateFullContextPath() {
    ContextPathComponent* parent = FindParentPathComponent();
    SetParentContext(parent);
    return parent ? parent->FullContextPath() : std::string();
}

void ContextComponent::RecreateBinds() {
    fullContextDirty = true;
    RefreshContext();
}

void ContextComponent::OnDestroy() { SetParentContext(nullptr); }

const std::string& ContextComponent::FullContextPath() {
    // A cycle of links would recurse for ever; its inner step sees the old path.
    if (fullContextDirty && !generating) {
        generating = true;
        fullContext = GenerateFullContextPath();
        generating = false;
        fullContextDirty = false;
    }
    return fullContext;
}

void ContextComponent::ForceFullRebind() {
    fullContextDirty = true;
    RefreshContext();
}

void ContextComponent::SetParentContext(ContextPathComponent* parent) {
    ContextPathComponent* old = parentContext.Get();
    // The same parent again returns early and so is not registered twice. If the reference already
    // reads null but a token is left, a null parent still goes on to reset the token.
    if (old == parent && (parent || !parentToken)) return;
    if (old && parentToken) old->OnContextChanged.Remove(parentToken);
    parentToken = 0;
    parentContext = engine::Ref<ContextPathComponent>(parent);
    if (parent) parentToken = parent->OnContextChanged.Add(this, &ContextComponent::ForceFullRebind);
}
