#pragma once
// Lines its children up from top to bottom (see HorizontalOrVerticalLayoutGroup.h).
#include "engine/core/TypeRegistry.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

namespace engine {

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
    DG_COMPONENT("VerticalLayoutGroup")
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
    template <class V>
    void Fields(V& v) {
        HorizontalOrVerticalLayoutGroup::Fields(v);
    }
};

}  // namespace engine
