#pragma once
// A smoke column beside the road: a rail object whose particle systems take the colour
// of the driving level's section (see SectionColorCycle). Each particle system draws
// with its own copy of its material, made at the first colour, so the template and the
// other columns keep theirs.
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystemComponent.h"
#include "gameplay/drive/RailObject.h"
#include "gameplay/drive/decor/SectionColorCycle.h"

namespace DriveGame {

class SmokeRailObject : public RailObject {
    DG_COMPONENT("DriveGame.SmokeRailObject")
public:
    SectionColorCycle cycle;
    std::vector<engine::Ref<engine::ParticleSystemComponent>> particleSystemRenderers;
    std::string colorPropertyName = "_TintColor";

    template <class V>
    void Fields(V& v) {
        RailObject::Fields(v);
        cycle.BlendFields(v);
        v("particleSystemRenderers", particleSystemRenderers);
        v("curMode", cycle.curMode);
        v("colorPropertyName", colorPropertyName);
    }

    void BeginLevel() override;
    void UpdateLevel(float dt) override;
    // A blend toward the colour of section id.
    void SetMode(int id) { cycle.SetMode(id); }
    // Applies the colour shown now.
    void UpdateColor();

private:
    // The particle system's material, replaced by a copy of its own the first time.
    engine::Material* OwnMaterial(engine::ParticleSystemComponent& ps);
    std::vector<const engine::Material*> ownCopies;
};

}  // namespace DriveGame
