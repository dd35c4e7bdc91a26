#pragma once
// A path component that extends the path of a chosen one (`link`) instead of the
// nearest one above it.
#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"
#include "shell/binding/ContextPathComponent.h"

class ContextPathLinkComponent : public ContextPathComponent {
    DG_COMPONENT("ContextPathLinkComponent")
public:
    template <class V>
    void Fields(V& v) {
        ContextPathComponent::Fields(v);
        v("link", link);
    }

    engine::Ref<ContextPathComponent> link;

    std::string GenerateFullContextPath() override;
};
