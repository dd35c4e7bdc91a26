#pragma once
// Lines its children up from left to right (see HorizontalOrVerticalLayoutGroup.h).
#include "engine/core/TypeRegistry.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

namespace engine {

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
    DG_COMPONENT("HorizontalLayoutGroup")
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
    template <class V>
    void Fields(V& v) {
        HorizontalOrVerticalLayoutGroup::Fields(v);
    }
};

}  // namespace engine
