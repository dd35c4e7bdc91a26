#include "gameplay/drive/decor/RingRailObject.h"

#include "gameplay/drive/DriveLevel.h"

DG_REGISTER_COMPONENT(DriveGame::RingRailObject)

namespace DriveGame {

void RingRailObject::BeginLevel() {
    AnimatedRailObject::BeginLevel();
    if (DriveLevel* l = driveLevel.Get(); l && cycle.Begin(l->GetCurrentSectionIndex())) UpdateColor();
}

void RingRailObject::UpdateLevel(float dt) {
    AnimatedRailObject::UpdateLevel(dt);
    if (DriveLevel* l = driveLevel.Get(); l && cycle.Update(l->GetCurrentSectionIndex(), dt)) UpdateColor();
}

void RingRailObject::UpdateColor() {
    for (const auto& ref : renderers)
        if (engine::MeshRenderer* r = ref.Get())
            if (auto m = r->material()) m->SetColor(colorPropertyName, cycle.currentColor);
}

}  // namespace DriveGame
