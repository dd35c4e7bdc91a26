/*
 * Runs the section colour cycle alongside the rail object's own begin and update, and writes the
 * colour into the particle materials only when the cycle reports something to apply. The base
 * calls come first.
 */
#include "gameplay/drive/decor/SmokeRailObject.h"

#include <algorithm>

#include "gameplay/drive/DriveLevel.h"

DG_REGISTER_COMPONENT(DriveGame::SmokeRailObject)

namespace DriveGame {

void SmokeRailObject::BeginLevel() {
    RailObject::BeginLevel();
    if (cycle.Begin(driveLevel.Get())) UpdateColor();
}

void SmokeRailObject::UpdateLevel(float dt) {
    RailObject::UpdateLevel(dt);
    if (cycle.Update(driveLevel.Get(), dt)) UpdateColor();
}

void SmokeRailObject::UpdateColor() {
    for (const auto& ref : particleSystemRenderers)
        if (engine::ParticleSystemComponent* ps = ref.Get())
            if (engine::Material* m = OwnMaterial(*ps)) m->SetColor(colorPropertyName, cycle.currentColor);
}

engine::Material* SmokeRailObject::OwnMaterial(engine::ParticleSystemComponent& ps) {
    std::shared_ptr<engine::Material>& m = ps.material;
    if (!m) return nullptr;
    // Identity decides: a material already listed in ownCopies is used as it is, while a different
    // one is copied once. Two systems that share one template therefore end up with two copies.
    if (std::find(ownCopies.begin(), ownCopies.end(), m.get()) == ownCopies.end()) {
        auto copy = engine::Material::CopyOf(*m);
        copy->SetName(m->Name() + " (copy)");
        ownCopies.push_back(copy.get());
        m = std::move(copy);
    }
    return m.get();
}

}  // namespace DriveGame
