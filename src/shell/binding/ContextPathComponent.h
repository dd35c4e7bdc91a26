#pragma once
// Gives a branch of the interface a context path: components on this object and
// below it read their templates in the container at the full path. Changing Path
// makes every component below rebuild its path and refresh.
#include <string>

#include "engine/core/Multicast.h"
#include "engine/core/TypeRegistry.h"
#include "shell/binding/ContextComponent.h"

class ContextPathComponent : public ContextComponent {
    DG_COMPONENT("ContextPathComponent")
public:
    template <class V>
    void Fields(V& v) {
        Component::Fields(v);
        v("path", path);
    }

    engine::Multicast<> OnContextChanged;

    const std::string& Path() const { return path; }
    void SetPath(std::string value);

    // A "/" path stands alone; otherwise it extends the parent's full path.
    std::string GenerateFullContextPath() override;
    // Tells the components below.
    void RefreshContext() override;

protected:
    std::string path;

private:
    bool notifying = false;
};
