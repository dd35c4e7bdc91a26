#pragma once
// Base of the interface components that work in a context path of the binding tree.
// The full path is built from the nearest ContextPathComponent on this object or a
// parent (see GenerateFullContextPath) and cached until a path above it changes.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class ContextPathComponent;

class ContextComponent : public engine::Component {
public:
    // The nearest path component above (this object first, then its parents, never
    // this component itself) becomes the parent context; its full path is the result.
    // Without one the path is empty.
    virtual std::string GenerateFullContextPath();
    virtual void RecreateBinds();
    virtual void RefreshContext() {}

    void OnDestroy() override;

    // The cached full path, rebuilt when dirty.
    const std::string& FullContextPath();
    void MarkFullContextDirty() { fullContextDirty = true; }
    void ForceFullRebind();
    // Listens to the parent's changes (and stops listening to the old one's).
    void SetParentContext(ContextPathComponent* parent);
    ContextPathComponent* ParentContext() const;

protected:
    ContextPathComponent* FindParentPathComponent() const;
    // The parent's full path joined with `path` (a "/" path stands alone).
    static std::string Combine(const std::string& parentPath, const std::string& path);

    engine::Ref<ContextPathComponent> parentContext;
    int parentToken = 0;
    std::string fullContext;
    bool fullContextDirty = true;

private:
    bool generating = false;
};
