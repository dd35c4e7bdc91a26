#pragma once
// A ring the car drives through: a beat-synced rail object whose renderers take the
// colour of the driving level's section (see SectionColorCycle). The colour goes to each
// renderer's own copy of its material, so the template and the other rings keep theirs.
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/MeshRenderer.h"
#include "gameplay/drive/decor/AnimatedRailObject.h"
#include "gameplay/drive/decor/SectionColorCycle.h"

namespace DriveGame {

class RingRailObject : public AnimatedRailObject {
    DG_COMPONENT("DriveGame.RingRailObject")
public:
    SectionColorCycle cycle;
    std::vector<engine::Ref<engine::MeshRenderer>> renderers;
    std::string colorPropertyName = "_Color";

    template <class V>
    void Fields(V& v) {
        AnimatedRailObject::Fields(v);
        cycle.BlendFields(v);
        v("renderers", renderers);
        v("curMode", cycle.curMode);
        v("colorPropertyName", colorPropertyName);
    }

    void BeginLevel() override;
    void UpdateLevel(float dt) override;
    // A blend toward the colour of section id.
    void SetMode(int id) { cycle.SetMode(id); }
    // Applies the colour shown now.
    void UpdateColor();
};

}  // namespace DriveGame
